/*
 * A Qt::Popup frame that shows every entry of ViewOptionsRow::allRows() as a ViewOptionsRowView,
 * grouped into sections by the variant alternative each row's choice holds. build appends the row
 * views in allRows() order, so m_cursor names the same row in both lists. refreshRows sets check
 * marks from the store options and m_isThumbnailPanelVisible, and the ring from the cursor. Both
 * keys (through m_keys) and clicks end in apply. apply hands the row to the store and refreshes.
 * Store and language changes are followed through signals.
 */
#include "views/popovers/ViewOptionsPopover.h"

#include "services/language/LanguageEnvironment.h"
#include "state/app/ViewOptionsStore.h"
#include "views/common/Inset.h"
#include "views/common/Metrics.h"
#include "views/common/PopoverTitleBarView.h"
#include "views/common/Style.h"
#include "views/common/TextKey.h"
#include "views/popovers/PopoverLayout.h"
#include "views/popovers/ViewOptionsRowView.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The section a row belongs to: group, sort, direction, panels.
int sectionOf(const ViewOptionsRow &row)
{
    // choice.index() is the variant's alternative index, so the order of the variant's
    // alternatives fixes the section numbers that sectionTitleKey maps to titles.
    return int(row.choice.index());
}

QString sectionTitleKey(int section)
{
    switch (section) {
    case 0:
        return textKey("viewOptions.section.group");
    case 1:
        return textKey("viewOptions.section.sort");
    case 2:
        return textKey("viewOptions.section.direction");
    default:
        // Any section index above 2 gets the panels title.
        return textKey("viewOptions.section.panels");
    }
}

QString groupKey(GroupKey key)
{
    switch (key) {
    case GroupKey::none:
        return textKey("viewOptions.group.none");
    case GroupKey::tag:
        return textKey("viewOptions.group.tag");
    case GroupKey::kind:
        return textKey("viewOptions.group.kind");
    case GroupKey::directory:
        return textKey("viewOptions.group.directory");
    }
    // Reached only for a GroupKey value outside the four listed enumerators.
    return {};
}

QString sortKey(SortKey key)
{
    switch (key) {
    case SortKey::name:
        return textKey("viewOptions.sort.name");
    case SortKey::dateModified:
        return textKey("viewOptions.sort.dateModified");
    case SortKey::size:
        return textKey("viewOptions.sort.size");
    case SortKey::kind:
        return textKey("viewOptions.sort.kind");
    }
    return {};
}

}  // namespace

ViewOptionsPopover::ViewOptionsPopover(ViewOptionsStore &store, LanguageEnvironment &language,
                                       std::function<void()> onClose, bool isThumbnailPanelVisible,
                                       std::function<void()> onToggleThumbnailPanel,
                                       QWidget *parent)
    : QFrame(parent, Qt::Popup)
    , m_store(store)
    , m_language(language)
    , m_onClose(std::move(onClose))
    , m_isThumbnailPanelVisible(isThumbnailPanelVisible)
    , m_onToggleThumbnailPanel(std::move(onToggleThumbnailPanel))
    , m_keys(keys())
{
    // The click that dismisses the popover on its own button must not open
    // it again.
    setAttribute(Qt::WA_NoMouseReplay);
    setFrameShape(QFrame::StyledPanel);
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(Metrics::viewOptionsSize);
    build();
    // build must come first: relabel and refreshRows both walk m_sectionTitles and m_rows, which
    // only build fills.
    relabel();
    refreshRows();
    connect(&m_store, &ViewOptionsStore::optionsChanged, this, &ViewOptionsPopover::refreshRows);
    connect(&m_language, &LanguageEnvironment::bundleChanged, this, &ViewOptionsPopover::relabel);
}

FieldKeys ViewOptionsPopover::keys()
{
    using fieldKey::handled;
    // Each entry holds its keys, an empty second field, the action, and the hint pair shown in the
    // hint bar. Up and Down go through fieldKey::stepping, which passes a step to moveCursor.
    return {
        {{Qt::Key_Up, Qt::Key_Down},
         {},
         fieldKey::stepping([this](int by) { moveCursor(by); }),
         {QStringLiteral("↑↓"), textKey("viewOptions.hint.move")}},
        {{Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space},
         {},
         handled([this] { applyCursorRow(); }),
         {QStringLiteral("Enter"), textKey("viewOptions.hint.apply")}},
        {{Qt::Key_Escape},
         {},
         handled([this] {
             // forgetOwner may have cleared the callback. Escape only asks the owner to close;
             // nothing here hides the popover.
             if (m_onClose)
                 m_onClose();
         }),
         {QStringLiteral("Esc"), textKey("viewOptions.hint.close")}},
    };
}

QString ViewOptionsPopover::labelKey(const ViewOptionsRow &row)
{
    // The alternatives are tested in turn; a row holding none of the three gets the
    // thumbnail-panel key.
    if (const auto *group = std::get_if<GroupKey>(&row.choice))
        return groupKey(*group);
    if (const auto *sort = std::get_if<SortKey>(&row.choice))
        return sortKey(*sort);
    if (const auto *direction = std::get_if<SortDirection>(&row.choice))
        return *direction == SortDirection::ascending ? textKey("viewOptions.sort.ascending")
                                                      : textKey("viewOptions.sort.descending");
    return textKey("viewOptions.panel.thumbnail");
}

void ViewOptionsPopover::build()
{
    const PopoverLayout parts
        = PopoverLayout::build(this, m_language, QStringLiteral("slider.horizontal.3"));
    m_titleBar = parts.titleBar;
    m_hintBar = parts.hintBar;
    m_hintBar->setHints(fieldKey::hints(m_keys));

    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setFocusPolicy(Qt::NoFocus);
    // The sections fit at the fixed size: a bar only shows for a font that
    // makes them taller.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *sections = new QWidget(scroll);
    auto *stack = new QVBoxLayout(sections);
    stack->setContentsMargins(0, 8, 0, 8);
    stack->setSpacing(10);

    QVBoxLayout *section = nullptr;
    int current = -1;
    // A new section starts whenever sectionOf differs from the previous row's. So each section's
    // rows must be adjacent in allRows(); a section that appeared again later would get a second
    // title and divider.
    for (const ViewOptionsRow &row : ViewOptionsRow::allRows()) {
        if (sectionOf(row) != current) {
            // current is -1 only before the first section, so dividers go between sections and
            // never above the first.
            if (current >= 0) {
                auto *inset = new QHBoxLayout;
                inset->setContentsMargins(Metrics::rowInsetX, 0, Metrics::rowInsetX, 0);
                inset->addWidget(Style::divider(Qt::Horizontal, sections));
                stack->addLayout(inset);
            }
            current = sectionOf(row);
            section = new QVBoxLayout;
            section->setSpacing(2);
            auto *title = new QLabel(sections);
            title->setFont(Style::caption());
            Style::setTextColor(*title, Style::secondary(title->palette()));
            addInset(*section, title, QMargins(Metrics::rowInsetX, 0, Metrics::rowInsetX, 0));
            m_sectionTitles.append(title);
            stack->addLayout(section);
        }
        auto *view = new ViewOptionsRowView(row, sections);
        // The row is captured by value, so the handler keeps its own copy after the loop ends.
        connect(view, &ViewOptionsRowView::clicked, this, [this, row] { clickRow(row); });
        section->addWidget(view);
        m_rows.append(view);
    }
    // The stretch keeps the sections at the top when the scroll area is taller than they are.
    stack->addStretch();
    scroll->setWidget(sections);
    parts.content->addWidget(scroll);
}

void ViewOptionsPopover::relabel()
{
    m_titleBar->setTitle(m_language.text(QStringLiteral("viewOptions.title")));
    for (qsizetype i = 0; i < m_sectionTitles.size(); ++i)
        m_sectionTitles.at(i)->setText(m_language.text(sectionTitleKey(int(i))));
    for (ViewOptionsRowView *view : std::as_const(m_rows))
        view->setLabel(m_language.text(labelKey(view->row())));
}

void ViewOptionsPopover::refreshRows()
{
    const ViewOptions &options = m_store.options();
    // The cursor row is worked out once, and each view is compared with it by row equality, not by
    // index.
    const std::optional<ViewOptionsRow> underCursor = cursorRow();
    for (ViewOptionsRowView *view : std::as_const(m_rows)) {
        view->setChosen(view->row().isSelected(options, m_isThumbnailPanelVisible));
        view->setUnderCursor(underCursor && *underCursor == view->row());
    }
}

ViewOptionsRowView *ViewOptionsPopover::rowView(qsizetype index) const
{
    return index >= 0 && index < m_rows.size() ? m_rows.at(index) : nullptr;
}

std::optional<ViewOptionsRow> ViewOptionsPopover::cursorRow() const
{
    const QList<ViewOptionsRow> &rows = ViewOptionsRow::allRows();
    // An index outside allRows() gives no row, so Return or Space then does nothing.
    if (m_cursor < 0 || m_cursor >= rows.size())
        return std::nullopt;
    return rows.at(m_cursor);
}

void ViewOptionsPopover::apply(const ViewOptionsRow &row)
{
    // The owner's toggle reaches the store as a callback, checked because forgetOwner may have
    // cleared it. refreshRows also runs here, so the rows update even when the store emits no
    // change.
    m_store.apply(row, [this] {
        if (m_onToggleThumbnailPanel)
            m_onToggleThumbnailPanel();
    });
    refreshRows();
}

void ViewOptionsPopover::applyCursorRow()
{
    if (const std::optional<ViewOptionsRow> row = cursorRow())
        apply(*row);
}

void ViewOptionsPopover::clickRow(const ViewOptionsRow &row)
{
    // A click moves the cursor onto the clicked row before applying it, so the ring follows the
    // mouse. A row not found in allRows() leaves the cursor where it was.
    const qsizetype index = ViewOptionsRow::allRows().indexOf(row);
    if (index >= 0)
        m_cursor = int(index);
    apply(row);
}

void ViewOptionsPopover::moveCursor(int step)
{
    const int count = int(ViewOptionsRow::allRows().size());
    // No wrap at either end.
    m_cursor = count == 0 ? 0 : std::max(0, std::min(count - 1, m_cursor + step));
    refreshRows();
}

void ViewOptionsPopover::keyPressEvent(QKeyEvent *event)
{
    // Only a matching key whose action reports it handled is accepted. Any other key goes to
    // QFrame, so unhandled keys propagate as usual.
    if (const FieldKey *key = fieldKey::taking(m_keys, *event); key && key->run(*event)) {
        event->accept();
        return;
    }
    QFrame::keyPressEvent(event);
}

void ViewOptionsPopover::forgetOwner()
{
    m_onClose = nullptr;
    m_onToggleThumbnailPanel = nullptr;
}

void ViewOptionsPopover::setThumbnailPanelVisible(bool visible)
{
    // An unchanged value returns early and skips a needless refresh.
    if (visible == m_isThumbnailPanelVisible)
        return;
    m_isThumbnailPanelVisible = visible;
    refreshRows();
}

void ViewOptionsPopover::showUnder(QWidget *anchor)
{
    // Starts at the anchor's bottom-left corner in global coordinates. The free area is the
    // anchor's window minus the side margins, cut to the screen's available area. Only x is
    // clamped. For example, with free x from 100 to 699 and a popover 300 wide, x may run from 100
    // to 400, so an anchor at 500 puts the popover at 400. If the popover is wider than the free
    // area, the inner max pins it to the left edge.
    QPoint at = anchor->mapToGlobal(QPoint(0, anchor->height()));
    const QWidget *window = anchor->window();
    QRect free(window->mapToGlobal(QPoint(0, 0)), window->size());
    free = free.marginsRemoved(
        QMargins(Metrics::popoverWindowMargin, 0, Metrics::popoverWindowMargin, 0));
    if (const QScreen *screen = anchor->screen())
        free = free.intersected(screen->availableGeometry());
    at.setX(std::clamp(at.x(), free.left(), std::max(free.left(), free.right() + 1 - width())));
    move(at);
    show();
}

void ViewOptionsPopover::showEvent(QShowEvent *event)
{
    QFrame::showEvent(event);
    // The cursor starts on the current grouping.
    const QList<ViewOptionsRow> &rows = ViewOptionsRow::allRows();
    // Each show puts the cursor back on the row for the current grouping, or on row 0 if none
    // matches.
    const qsizetype index = rows.indexOf(ViewOptionsRow {m_store.options().groupKey});
    m_cursor = index >= 0 ? int(index) : 0;
    refreshRows();
    // The zero-delay timer sets focus on a later turn of the event loop, after the show has
    // finished.
    QTimer::singleShot(0, this, [this] { setFocus(Qt::PopupFocusReason); });
}

void ViewOptionsPopover::hideEvent(QHideEvent *event)
{
    QFrame::hideEvent(event);
    // Hidden by a click elsewhere counts as closed.
    if (m_onClose)
        m_onClose();
}
