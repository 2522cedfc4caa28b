/*
 * Builds a fixed-width tab sidebar over AppState: a scrollable column of SidebarTabRow widgets, a
 * thin TailStrip drop target after them, and a new-tab button below. rebuild makes the number of
 * rows match the number of tabs and rewires the per-tab signals through followTabs. refreshRows
 * then writes each tab's title, folder, pin, active, hover and drop-line state into the row at the
 * same position. Hover and drag state live here as m_hoveredTabID and m_dropIndicator; rows and
 * the strip change them through setHovered and updateIndicator, and each change ends in
 * refreshRows. Drags carry tab ids as text, and performDrop moves the first id that names an
 * existing tab.
 */
#include "views/shell/SidebarTabView.h"

#include "model/keys/KeyCommandTable.h"
#include "model/keys/ShortcutText.h"
#include "services/language/LanguageEnvironment.h"
#include "state/app/AppState.h"
#include "views/common/Style.h"
#include "views/common/SymbolIcons.h"
#include "views/shell/SidebarTabRow.h"

#include <QDragEnterEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The strip after the last row: dropping there moves a tab to the end.
class TailStrip final : public QWidget {
public:
    explicit TailStrip(SidebarTabView &sidebar, QWidget *parent)
        : QWidget(parent)
        , m_sidebar(sidebar)
    {
        setAcceptDrops(true);
        setFixedHeight(8);
    }

protected:
    void dragEnterEvent(QDragEnterEvent *event) override
    {
        // Only text drags are taken, because a drop is read as a list of tab ids in text form.
        if (!event->mimeData()->hasText())
            return;
        event->acceptProposedAction();
        // Marking the tail as the target makes paintEvent below draw the accent line.
        m_sidebar.updateIndicator(SidebarTabView::Tail {}, true);
    }
    void dragLeaveEvent(QDragLeaveEvent *) override
    {
        // updateIndicator clears the target only if it is still the tail, so a late leave cannot
        // wipe a newer target.
        m_sidebar.updateIndicator(SidebarTabView::Tail {}, false);
    }
    void dropEvent(QDropEvent *event) override
    {
        // The text becomes a one-item list, and the drop is accepted only if a tab was actually
        // moved.
        if (m_sidebar.dropOnTail({event->mimeData()->text()}))
            event->acceptProposedAction();
        else
            event->ignore();
    }
    void paintEvent(QPaintEvent *) override
    {
        // Draws a 2 px accent line along the strip's top while the tail is the current drop
        // target.
        if (m_sidebar.dropIndicator() == SidebarTabView::DropTarget(SidebarTabView::Tail {}))
            QPainter(this).fillRect(QRect(0, 0, width(), 2), Style::accent(palette()));
    }

private:
    SidebarTabView &m_sidebar;
};

// The key of a menu command, as the key table gives it and a desktop
// writes it ("Ctrl+T").
QString menuShortcut(std::string_view command)
{
    // The command must be one the key table knows, because the lookup's result is dereferenced
    // unchecked.
    return shortcutText(menuCommandHint(*menuCommandInfo(command)));
}

}  // namespace

SidebarTabView::SidebarTabView(AppState &appState, LanguageEnvironment &language, QWidget *parent)
    : QWidget(parent)
    , m_appState(appState)
    , m_language(language)
{
    setFixedWidth(kWidth);
    setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(this);
    // The one-pixel right margin keeps the rows off the separator column that paintEvent draws at
    // width() - 1.
    layout->setContentsMargins(0, 0, 1, 0);
    layout->setSpacing(0);
    layout->addSpacing(38);

    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFocusPolicy(Qt::NoFocus);
    m_rowsBox = new QWidget(scroll);
    m_rowsLayout = new QVBoxLayout(m_rowsBox);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(0);
    // The layout order stays rows, tail, stretch: rebuild inserts each row at index m_rows.size(),
    // which is always just above the tail.
    m_tail = new TailStrip(*this, m_rowsBox);
    m_rowsLayout->addWidget(m_tail);
    m_rowsLayout->addStretch(1);
    scroll->setWidget(m_rowsBox);
    layout->addWidget(scroll, 1);

    m_newTab = new QPushButton(this);
    m_newTab->setFlat(true);
    m_newTab->setFocusPolicy(Qt::NoFocus);
    m_newTab->setStyleSheet(QStringLiteral("text-align: left; padding: 8px 12px;"));
    layout->addWidget(m_newTab);
    // Only AppState is told here; the new row appears when tabsChanged triggers rebuild.
    connect(m_newTab, &QPushButton::clicked, this, [this] { m_appState.addTab(); });

    connect(&m_appState, &AppState::tabsChanged, this, &SidebarTabView::rebuild);
    // A change of the active tab changes no row count, so redrawing is enough.
    connect(&m_appState, &AppState::activeTabIndexChanged, this, &SidebarTabView::refreshRows);
    connect(&m_language, &LanguageEnvironment::bundleChanged, this, &SidebarTabView::relabel);
    // relabel runs first. It calls refreshRows, which does nothing to rows while m_rows is empty
    // but still sets the button's text and icon.
    relabel();
    rebuild();
}

bool SidebarTabView::showsCloseButton(bool pinned, bool active, bool hovered, qsizetype tabCount)
{
    // Pinned tabs never show the button. The active tab always does, and a hovered tab only when
    // there are at least two tabs. Example: tabCount 1, hovered, not active gives false.
    return !pinned && (active || (hovered && tabCount >= 2));
}

QString SidebarTabView::dragText(const QUuid &id)
{
    // performDrop reads this form back with QUuid::fromString.
    return id.toString(QUuid::WithoutBraces).toUpper();
}

bool SidebarTabView::dropOnRow(const QStringList &items, const QUuid &rowTabID)
{
    // The row's position is looked up by id when the drop happens, not taken from the row.
    for (qsizetype i = 0; i < m_appState.tabCount(); ++i) {
        if (m_appState.tab(i).id() == rowTabID)
            return performDrop(items, i);
    }
    // If the row's tab is gone, the line is still cleared and the drop reports failure.
    m_dropIndicator.reset();
    refreshRows();
    return false;
}

bool SidebarTabView::dropOnTail(const QStringList &items)
{
    // A destination equal to tabCount, one past the last index, moves the tab to the end.
    return performDrop(items, m_appState.tabCount());
}

bool SidebarTabView::performDrop(const QStringList &items, qsizetype destination)
{
    // The indicator is cleared before parsing, so even a rejected drop removes the line.
    m_dropIndicator.reset();
    refreshRows();
    for (const QString &item : items) {
        // Items that do not parse give a null id and are skipped, as are ids of tabs that no
        // longer exist.
        const QUuid id = QUuid::fromString(item.trimmed());
        if (id.isNull())
            continue;
        for (qsizetype i = 0; i < m_appState.tabCount(); ++i) {
            if (m_appState.tab(i).id() == id) {
                // Only the first item that names a current tab is moved; any later items are
                // ignored.
                m_appState.moveTab(id, destination);
                return true;
            }
        }
    }
    return false;
}

void SidebarTabView::updateIndicator(const DropTarget &target, bool over)
{
    // Leaving clears the indicator only when it still points at this target. Otherwise nothing
    // changed, and the return skips the redraw.
    if (over)
        m_dropIndicator = target;
    else if (m_dropIndicator == target)
        m_dropIndicator.reset();
    else
        return;
    refreshRows();
}

void SidebarTabView::setHovered(const QUuid &id, bool hovered)
{
    if (hovered)
        m_hoveredTabID = id;
    else if (m_hoveredTabID == id)
        m_hoveredTabID.reset();
    else
        return;
    refreshRows();
}

void SidebarTabView::rebuild()
{
    const qsizetype count = m_appState.tabCount();
    // Rows are not tied to a tab. Surplus rows are deleted from the end, and refreshRows gives the
    // rest their tabs by position.
    while (m_rows.size() > count)
        delete m_rows.takeLast();
    while (m_rows.size() < count) {
        auto *row = new SidebarTabRow(*this, m_rowsBox);
        m_rowsLayout->insertWidget(int(m_rows.size()), row);
        // A row's signals carry the index it was last shown with, and that index goes straight to
        // AppState.
        connect(row, &SidebarTabRow::clicked, this,
                [this](qsizetype i) { m_appState.selectTab(i); });
        connect(row, &SidebarTabRow::closeRequested, this,
                [this](qsizetype i) { m_appState.closeTab(i); });
        connect(row, &SidebarTabRow::contextMenuRequested, this,
                [this](qsizetype i, const QPoint &at) {
                    // The index is checked against the current count before the tab is read.
                    if (i >= m_appState.tabCount())
                        return;
                    QMenu menu(this);
                    // The pin state is read when the menu opens, so the item's label and whether
                    // Close is offered match it.
                    const bool pinned = m_appState.tab(i).isPinned();
                    menu.addAction(m_language.text(pinned ? QStringLiteral("sidebar.unpinTab")
                                                          : QStringLiteral("sidebar.pinTab")),
                                   this, [this, i] { m_appState.togglePin(i); });
                    if (!pinned)
                        menu.addAction(m_language.text(QStringLiteral("sidebar.closeTab")), this,
                                       [this, i] { m_appState.closeTab(i); });
                    // exec blocks until the menu closes, so the actions run with i still naming
                    // the tab the menu was opened for.
                    menu.exec(at);
                });
        m_rows.append(row);
    }
    // Rewired on every rebuild because the set of tab objects may have changed.
    followTabs();
    refreshRows();
}

void SidebarTabView::followTabs()
{
    // The old connections are dropped first so that no tab is connected twice.
    for (const QMetaObject::Connection &connection : std::as_const(m_tabConnections))
        disconnect(connection);
    m_tabConnections.clear();
    for (qsizetype i = 0; i < m_appState.tabCount(); ++i) {
        BrowserTab &tab = m_appState.tab(i);
        m_tabConnections << connect(&tab, &BrowserTab::isPinnedChanged, this,
                                    &SidebarTabView::refreshRows);
        // A new navigator needs a rebuild, because the currentPathChanged connection below is tied
        // to the navigator object held when it was made.
        m_tabConnections << connect(&tab, &BrowserTab::navigatorChanged, this,
                                    &SidebarTabView::rebuild);
        m_tabConnections << connect(&tab.navigator(), &Navigator::currentPathChanged, this,
                                    &SidebarTabView::refreshRows);
    }
}

void SidebarTabView::refreshRows()
{
    const qsizetype count = m_appState.tabCount();
    // Built once per refresh; the closeTab shortcut fills the text's %1.
    const QString closeTip
        = m_language.text(QStringLiteral("sidebar.closeButton")).arg(menuShortcut("closeTab"));
    // Bounded by both counts, so a refresh that runs while rows and tabs disagree touches neither
    // a missing row nor a missing tab.
    for (qsizetype i = 0; i < count && i < m_rows.size(); ++i) {
        const BrowserTab &tab = m_appState.tab(i);
        const bool active = i == m_appState.activeTabIndex();
        const bool hovered = m_hoveredTabID == tab.id();
        m_rows[i]->show(tab.id(), i, tab.title(), tab.navigator().currentPath(), tab.isPinned(),
                        active, hovered, showsCloseButton(tab.isPinned(), active, hovered, count),
                        m_dropIndicator == DropTarget(tab.id()));
        m_rows[i]->closeButton()->setToolTip(closeTip);
    }
    // The tail's line also depends on m_dropIndicator, so the strip is repainted with the rows.
    m_tail->update();
}

void SidebarTabView::relabel()
{
    const QString label = m_language.text(QStringLiteral("sidebar.newTab"));
    m_newTab->setText(label);
    m_newTab->setIcon(SymbolIcons::icon(QStringLiteral("plus"), Style::secondary(palette()), 12));
    // With a label L and the shortcut Ctrl+T, the tooltip reads "L ( Ctrl+T )".
    m_newTab->setToolTip(label + QStringLiteral(" ( ") + menuShortcut("newTab")
                         + QStringLiteral(" )"));
    // Refreshes the rows so the close buttons' tooltips pick up the new language.
    refreshRows();
}

void SidebarTabView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The separator goes on the right edge, or on the left edge in right-to-left layouts.
    const int edge = layoutDirection() == Qt::RightToLeft ? 0 : width() - 1;
    painter.fillRect(QRect(edge, 0, 1, height()), Style::separator(palette()));
}
