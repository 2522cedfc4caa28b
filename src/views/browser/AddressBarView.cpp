/*
 * Builds the pane's bottom bar as a stack of two rows, browse and search, and keeps them in step
 * with the navigator through signals. Both rows are built before any signal is wired, since the
 * handlers use their widgets. A path change rebuilds the breadcrumb strip from scratch, a search
 * change switches the shown row, and item, mark and filter changes rewrite the counts. The filter
 * field's keys pass through a FieldKeyFilter built from filterKeys, which drives the navigator's
 * view.
 */
#include "views/browser/AddressBarView.h"
#include "views/common/TextKey.h"

#include "services/desktop/Clipboard.h"
#include "services/language/LanguageEnvironment.h"
#include "services/stores/BookmarkStore.h"
#include "state/app/AppState.h"
#include "state/navigation/Navigator.h"
#include "views/common/Metrics.h"
#include "views/common/ShownAsWritten.h"
#include "views/common/Style.h"
#include "views/common/SymbolIcons.h"
#include "views/popovers/FieldKeyFilter.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>

namespace {

constexpr int kSymbolSize = 11;

// The caption font in monospaced form at the given weight, shared by the crumbs, separators and
// counts.
QFont captionMono(QFont::Weight weight = QFont::Normal)
{
    QFont font = Style::monospaced(Style::caption());
    font.setWeight(weight);
    return font;
}

// A count label in the caption mono font; restyle sets its colour.
QLabel *countLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setFont(captionMono());
    return label;
}

}  // namespace

AddressBarView::AddressBarView(Navigator &navigator, AppState &appState, BookmarkStore &bookmarks,
                               LanguageEnvironment &language, QWidget *parent)
    : QWidget(parent)
    , m_navigator(navigator)
    , m_appState(appState)
    , m_bookmarks(bookmarks)
    , m_language(language)
    , m_modes(new QStackedWidget(this))
{
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_modes);
    // The rows must exist before the connections below, which use m_filter and the count labels.
    m_browseRow = makeBrowseRow();
    m_searchRow = makeSearchRow();
    m_modes->addWidget(m_browseRow);
    m_modes->addWidget(m_searchRow);

    connect(&m_navigator, &Navigator::currentPathChanged, this,
            &AddressBarView::rebuildBreadcrumbs);
    connect(&m_navigator, &Navigator::searchActiveChanged, this, &AddressBarView::updateMode);
    connect(&m_navigator, &Navigator::itemsChanged, this, &AddressBarView::updateCounts);
    // Marking changes the marked count without changing the items, so the view's own signal is
    // needed as well.
    connect(&m_navigator.view(), &ViewSelection::markedItemIDsChanged, this,
            &AddressBarView::updateCounts);
    connect(&m_navigator, &Navigator::filterQueryChanged, this, [this](const QString &query) {
        // A change made elsewhere shows at once; the field's own edit is
        // already there, and setting it again would move the text cursor.
        if (m_filter->text() != query)
            m_filter->setText(query);
        updateCounts();
    });
    // textEdited fires only for the user's edits, not for setText, so a query set by the navigator
    // is not written back to it.
    connect(m_filter, &QLineEdit::textEdited, this,
            [this](const QString &text) { m_navigator.setFilterQuery(text); });
    // The placeholder and the counts take their words from the bundle, so a new bundle redoes
    // both.
    connect(&m_language, &LanguageEnvironment::bundleChanged, this, [this] {
        m_filter->setPlaceholderText(
            m_language.text(QStringLiteral("addressbar.filterPlaceholder")));
        updateCounts();
    });
    // Built with the field and the key table from filterKeys; the pointer is not kept here.
    new FieldKeyFilter(m_filter, filterKeys());

    // Shows a query set before the bar existed, since filterQueryChanged reports only later
    // changes.
    m_filter->setText(m_navigator.filterQuery());
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
    // Styles the symbols and counts now, because changeEvent handles only later palette changes.
    restyle();
    rebuildBreadcrumbs();
    // The stack starts on the browse row, the first page added; updateMode switches if search is
    // on and fills the counts either way.
    updateMode();
}

// The browse row: folder symbol, the breadcrumb strip taking all spare width (stretch 1), then the
// marked and item counts.
QWidget *AddressBarView::makeBrowseRow()
{
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(Metrics::paneBarInsetX, 4, Metrics::paneBarInsetX, 4);
    layout->setSpacing(4);
    m_folderSymbol = new QLabel(row);
    m_strip = new QScrollArea(row);
    m_strip->setFrameShape(QFrame::NoFrame);
    // With both scroll bars off, the strip is scrolled only by code, to its end, so the deepest
    // folder stays in view.
    m_strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A resizable widget stretches the crumb row to the strip's width when the row is shorter, so
    // its trailing stretch keeps the crumbs to the left.
    m_strip->setWidgetResizable(true);
    m_strip->setFocusPolicy(Qt::NoFocus);
    m_strip->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The viewport is not filled, so the bar's own background shows behind the crumbs.
    m_strip->viewport()->setAutoFillBackground(false);
    m_markedCount = countLabel(row);
    m_itemCount = countLabel(row);
    layout->addWidget(m_folderSymbol);
    layout->addWidget(m_strip, 1);
    layout->addWidget(m_markedCount);
    layout->addWidget(m_itemCount);
    return row;
}

// The search row: the search symbol, the frameless filter field taking spare width, and the shown
// count.
QWidget *AddressBarView::makeSearchRow()
{
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(Metrics::paneBarInsetX, 4, Metrics::paneBarInsetX, 4);
    layout->setSpacing(4);
    m_searchSymbol = new QLabel(row);
    m_filter = new QLineEdit(row);
    m_filter->setPlaceholderText(m_language.text(QStringLiteral("addressbar.filterPlaceholder")));
    m_filter->setFrame(false);
    m_shownCount = countLabel(row);
    layout->addWidget(m_searchSymbol);
    layout->addWidget(m_filter, 1);
    layout->addWidget(m_shownCount);
    return row;
}

bool AddressBarView::isSearchMode() const
{
    // The stack's current page is the only record of the mode.
    return m_modes->currentWidget() == m_searchRow;
}

QWidget *AddressBarView::segmentWidget(qsizetype index) const
{
    // Out-of-range indices, negative ones included, give null.
    return index >= 0 && index < m_segmentWidgets.size() ? m_segmentWidgets.at(index) : nullptr;
}

QStringList AddressBarView::stripTexts() const
{
    QStringList texts;
    if (!m_stripRow)
        return texts;
    const QLayout *row = m_stripRow->layout();
    // Walks the row's layout items in order. The stretch has no widget, so neither cast matches
    // and it adds nothing.
    for (int i = 0; i < row->count(); ++i) {
        const QWidget *item = row->itemAt(i)->widget();
        if (const auto *button = qobject_cast<const QToolButton *>(item))
            texts << button->text();
        else if (const auto *label = qobject_cast<const QLabel *>(item))
            texts << label->text();
    }
    return texts;
}

// --- Breadcrumbs ----------------------------------------------------------------

void AddressBarView::rebuildBreadcrumbs()
{
    m_segments = breadcrumbSegments(m_navigator.currentPath());
    // Cleared before the old row goes, so no pointer into that row is left in the list.
    m_segmentWidgets.clear();
    // The old row may hold the button whose click started this rebuild.
    if (QWidget *old = m_strip->takeWidget())
        old->deleteLater();
    // The new row has no parent until setWidget hands it to the strip.
    m_stripRow = new QWidget;
    m_stripRow->setAutoFillBackground(false);
    auto *row = new QHBoxLayout(m_stripRow);
    row->setContentsMargins(4, 0, 4, 0);
    row->setSpacing(2);
    const QColor secondary = Style::secondary(palette());
    // Example: for segments a, b and c, the row holds button a, "/", button b, "/", label c and
    // then a stretch. m_segmentWidgets gets the three crumbs but no separators.
    for (qsizetype i = 0; i < m_segments.size(); ++i) {
        // Copied by value, so the lambdas below keep the segment after m_segments is replaced.
        const BreadcrumbSegment segment = m_segments.at(i);
        QWidget *item = nullptr;
        // Every segment but the last is a clickable ancestor. The last one is the current folder,
        // shown as a plain demi-bold label.
        if (i + 1 < m_segments.size()) {
            auto *button = new QToolButton(m_stripRow);
            button->setText(shownAsWritten(segment.label));
            button->setAutoRaise(true);
            button->setFocusPolicy(Qt::NoFocus);
            button->setFont(captionMono());
            Style::setTextColor(*button, secondary);
            // Navigating from a click emits currentPathChanged and so reruns this rebuild while
            // the clicked button is still running; that is why the old row is deleted later.
            connect(button, &QToolButton::clicked, this, [this, segment] { openSegment(segment); });
            item = button;
        } else {
            auto *label = new QLabel(segment.label, m_stripRow);
            label->setFont(captionMono(QFont::DemiBold));
            item = label;
        }
        // Buttons and the last label alike open the segment menu on a right click.
        item->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(item, &QWidget::customContextMenuRequested, this,
                [this, item, segment](const QPoint &at) {
                    QMenu *menu = segmentMenu(segment, this);
                    // The menu deletes itself once closed, so each right click builds a fresh one
                    // without piling them up.
                    menu->setAttribute(Qt::WA_DeleteOnClose);
                    // `at` is in the item's coordinates, so it is mapped to the screen for popup.
                    menu->popup(item->mapToGlobal(at));
                });
        row->addWidget(item);
        m_segmentWidgets.append(item);
        // A separator follows each crumb but the last and is never put in m_segmentWidgets.
        if (i + 1 < m_segments.size()) {
            auto *separator = new QLabel(QStringLiteral("/"), m_stripRow);
            separator->setFont(captionMono());
            Style::setTextColor(*separator, Style::tertiary(palette()));
            row->addWidget(separator);
        }
    }
    row->addStretch();
    m_strip->setWidget(m_stripRow);
    // The height is fixed to the row's hint, so a strip with hidden scroll bars neither grows nor
    // clips the crumbs.
    m_strip->setFixedHeight(m_stripRow->sizeHint().height());
    // Every rebuild scrolls to the end, so a deep path shows its current folder rather than its
    // root.
    scrollStripToEnd();
}

void AddressBarView::scrollStripToEnd()
{
    // After the row has been laid out, so that the range covers it.
    QTimer::singleShot(0, this, [this] {
        QScrollBar *bar = m_strip->horizontalScrollBar();
        bar->setValue(bar->maximum());
    });
}

void AddressBarView::openSegment(const BreadcrumbSegment &segment)
{
    m_navigator.navigate(segment.url);
}

QMenu *AddressBarView::segmentMenu(const BreadcrumbSegment &segment, QWidget *parent)
{
    auto *menu = new QMenu(parent);
    // The url is copied for the lambdas, which outlive this call, while `segment` is only a
    // reference.
    const QString url = segment.url;
    connect(menu->addAction(m_language.text(QStringLiteral("sidebar.newTab"))), &QAction::triggered,
            this, [this, url] { m_appState.addTab(url); });
    connect(menu->addAction(m_language.text(QStringLiteral("content.menu.copyPath"))),
            &QAction::triggered, this, [this, url] {
                // The path is copied only when the navigator does not refuse the url; the bookmark
                // below follows the same rule.
                if (!m_navigator.refusesUndecodable({url}))
                    m_navigator.clipboard().copy(url);
            });
    menu->addSeparator();
    connect(menu->addAction(m_language.text(QStringLiteral("nav.addBookmark"))),
            &QAction::triggered, this, [this, url] {
                if (!m_navigator.refusesUndecodable({url}))
                    m_bookmarks.add(url);
            });
    return menu;
}

// --- Mode and counts ------------------------------------------------------------

void AddressBarView::updateMode()
{
    const bool search = m_navigator.isSearchActive();
    // With the mode unchanged, only the counts may have changed; the focus and the scroll position
    // are left alone.
    if (search == isSearchMode()) {
        updateCounts();
        return;
    }
    m_modes->setCurrentWidget(search ? m_searchRow : m_browseRow);
    if (search) {
        focusFilter();
    } else {
        // Back in browse mode the strip is scrolled to its end again, since it was hidden while
        // the path might have changed.
        scrollStripToEnd();
    }
    updateCounts();
}

void AddressBarView::focusFilter()
{
    // On the next turn: the field must be on screen to take the focus.
    QTimer::singleShot(0, m_filter, [this] {
        // Checked again when it runs: search may have ended before the next turn.
        if (m_navigator.isSearchActive())
            m_filter->setFocus(Qt::OtherFocusReason);
    });
}

QString AddressBarView::shownOfLoadedText(qint64 shown, qint64 loaded)
{
    // The default locale's digits and grouping. Example: shown 3 and loaded 1234 give "3 / 1,234"
    // in an English locale.
    const QLocale locale;
    return locale.toString(shown) + QStringLiteral(" / ") + locale.toString(loaded);
}

void AddressBarView::updateCounts()
{
    // `loaded` counts all of the navigator's items, while search mode's shown count is the size of
    // the view's display list.
    const qsizetype loaded = m_navigator.items().size();
    const qsizetype marked = m_navigator.view().markedItemIDs().size();
    // In search mode only the shown count is written. The browse labels catch up when updateMode
    // switches back, since it calls this.
    if (isSearchMode()) {
        m_shownCount->setText(shownOfLoadedText(m_navigator.view().displayList().size(), loaded));
        return;
    }
    // At zero the label is hidden and keeps its old text unseen.
    m_markedCount->setVisible(marked > 0);
    if (marked > 0)
        m_markedCount->setText(m_language.count(textKey("addressbar.markedCount.one"),
                                                textKey("addressbar.markedCount.other"), marked));
    m_itemCount->setText(m_language.count(textKey("addressbar.itemCount.one"),
                                          textKey("addressbar.itemCount.other"), loaded));
}

void AddressBarView::changeEvent(QEvent *event)
{
    // The base handling runs first, then the restyle against the new palette.
    QWidget::changeEvent(event);
    // Not before the rows exist: the constructor styles them itself.
    if (event->type() == QEvent::PaletteChange && m_shownCount)
        restyle();
}

void AddressBarView::restyle()
{
    // The symbols are pixmaps painted in the secondary colour at the device pixel ratio, so a
    // palette change must paint them again.
    const QColor secondary = Style::secondary(palette());
    const qreal ratio = devicePixelRatioF();
    m_folderSymbol->setPixmap(
        SymbolIcons::pixmap(QStringLiteral("folder"), kSymbolSize, secondary, ratio));
    m_searchSymbol->setPixmap(
        SymbolIcons::pixmap(QStringLiteral("magnifyingglass"), kSymbolSize, secondary, ratio));
    // The marked count stands out in the accent colour; the other two counts use the secondary
    // colour.
    Style::setTextColor(*m_markedCount, Style::accent(palette()));
    Style::setTextColor(*m_itemCount, secondary);
    Style::setTextColor(*m_shownCount, secondary);
}

// --- Filter keys ----------------------------------------------------------------

FieldKeys AddressBarView::filterKeys()
{
    using fieldKey::handled;
    // Shift+arrows select text in the field; a held arrow is left to it.
    const auto plainArrow = [](const QKeyEvent &event) {
        return !event.isAutoRepeat() && !(event.modifiers() & Qt::ShiftModifier);
    };
    // Each entry lists its keys, an optional test of the event, and the action wrapped in handled.
    return {
        {{Qt::Key_Down}, plainArrow, handled([this] { m_navigator.view().selectNextVisible(); })},
        {{Qt::Key_Up}, plainArrow, handled([this] { m_navigator.view().selectPreviousVisible(); })},
        // Without a cursor item the space is typed into the filter.
        {{Qt::Key_Space},
         [this](const QKeyEvent &) {
             return m_navigator.view().storedSelectedItemID().has_value();
         },
         handled([this] {
             // The cursor is read again when the action runs rather than taken from the test.
             if (const std::optional<QString> cursor = m_navigator.view().storedSelectedItemID())
                 m_navigator.view().toggleMark(*cursor);
         })},
        {{Qt::Key_Return, Qt::Key_Enter}, {}, handled([this] { m_navigator.openSelection(); })},
        {{Qt::Key_Escape}, {}, handled([this] {
             // Example: with the filter "ab", the first Escape empties it and stays in search
             // mode. The next one finds it empty and turns search off, and with search off and an
             // empty filter it does nothing.
             if (!m_navigator.filterQuery().isEmpty())
                 m_navigator.setFilterQuery(QString());
             else if (m_navigator.isSearchActive())
                 m_navigator.setSearchActive(false);
         })},
    };
}
