/*
 * A floating panel with a search field, a divider, a "no results" label and a list, all drawn from
 * a CommandPaletteStore. Typing goes to the store through setQuery; the store's queryChanged,
 * itemsChanged and selectedIndexChanged signals come back to refresh the field, rebuild the rows
 * and move the highlight. The keys and clicks go through the same store calls: Up and Down change
 * its selection, and Return or a click runs the selected row with the dispatcher the view was
 * given. The signals are connected before the first fill at the end of the constructor, so no
 * store change is lost between the two.
 */
#include "views/popovers/CommandPaletteView.h"

#include "model/keys/FuzzyMatcher.h"
#include "services/language/LanguageEnvironment.h"
#include "views/common/Inset.h"
#include "views/common/Metrics.h"
#include "views/common/Style.h"
#include "views/popovers/FieldKeyFilter.h"
#include "views/popovers/GraphemeHighlight.h"
#include "views/popovers/PopoverLayout.h"
#include "views/popovers/PopoverList.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

constexpr qreal kCornerRadius = 10;

// Commands and recent folders get their own symbols; every other kind falls through to the
// bookmark symbol.
QString symbolOf(const PaletteItemKind &kind)
{
    if (std::holds_alternative<PaletteItemKind::Command>(kind.value))
        return QStringLiteral("command");
    if (std::holds_alternative<PaletteItemKind::RecentFolder>(kind.value))
        return QStringLiteral("clock");
    return QStringLiteral("bookmark.fill");
}

// The title's matched characters. A folder whose full path outscored its
// name carries the path's positions: lighting them in the name would light
// the wrong characters, so such a row lights none.
QList<TextRange> titleHighlight(const PaletteItem &item, const QString &query)
{
    if (item.matchPositions.isEmpty())
        return {};
    // For a folder or bookmark, the title is matched against the query again. The stored positions
    // are used only if that match gives exactly the same positions. If it fails or gives other
    // positions, the stored ones came from elsewhere, such as the path, and nothing is lit.
    if (!std::holds_alternative<PaletteItemKind::Command>(item.kind.value)) {
        const std::optional<FuzzyMatcher::Match> title = FuzzyMatcher::match(item.title, query);
        if (!title || title->positions != item.matchPositions)
            return {};
    }
    // Commands skip the re-match, so their stored positions are always applied to the title.
    return graphemeHighlightRanges(item.title, item.matchPositions);
}

PopoverRow rowOf(const PaletteItem &item, const QString &query)
{
    // A missing subtitle becomes an empty string. The last field is false only for command rows.
    return {item.title, item.subtitle.value_or(QString()), symbolOf(item.kind),
            titleHighlight(item, query), QString(),
            // A command's caption is its key; a folder's is its path.
            !std::holds_alternative<PaletteItemKind::Command>(item.kind.value)};
}

}  // namespace

CommandPaletteView::CommandPaletteView(CommandPaletteStore &store,
                                       CommandPaletteStore::Dispatch dispatch,
                                       LanguageEnvironment &language, QWidget *parent)
    : QFrame(parent)
    , m_store(store)
    , m_dispatch(std::move(dispatch))
    , m_language(language)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_field = addPlainField(column, this, QMargins(Metrics::rowInsetX, 12, Metrics::rowInsetX, 12));
    m_field->setFont(Style::title3());
    column->addWidget(Style::divider(Qt::Horizontal, this));
    m_noResults = new QLabel(this);
    Style::setTextColor(*m_noResults, Style::secondary(palette()));
    addInset(*column, m_noResults, QMargins(16, 16, 16, 16));
    m_list = new PopoverList(this);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    column->addWidget(m_list);

    // The filter is parented to the field and is deleted with it. Its keys are read from the store
    // each time a key is pressed, not when the filter is built.
    new FieldKeyFilter(m_field, fieldKeys());
    connect(m_list, &PopoverList::rowClicked, this, &CommandPaletteView::runItem);
    connect(m_field, &QLineEdit::textEdited, &m_store, &CommandPaletteStore::setQuery);
    // Updates from the store only overwrite the field when its text differs, so the text and
    // cursor are left alone while the user types. setText does not emit textEdited, so this cannot
    // loop back into setQuery.
    connect(&m_store, &CommandPaletteStore::queryChanged, this, [this](const QString &query) {
        if (m_field->text() != query)
            m_field->setText(query);
    });
    connect(&m_store, &CommandPaletteStore::itemsChanged, this, &CommandPaletteView::updateRows);
    connect(&m_store, &CommandPaletteStore::selectedIndexChanged, this,
            &CommandPaletteView::updateSelection);
    connect(&m_language, &LanguageEnvironment::bundleChanged, this, &CommandPaletteView::relabel);

    // Filled from the store once here: the query, the translated labels, then the rows.
    setFixedWidth(fixedWidth);
    m_field->setText(m_store.query());
    relabel();
    updateRows();
}

void CommandPaletteView::runItem(qsizetype index)
{
    // The selection is moved first because executeSelected runs whatever the store has selected.
    // It is left alone when the clicked row is already selected.
    if (m_store.selectedIndex() != index)
        m_store.setSelectedIndex(index);
    m_store.executeSelected(m_dispatch);
}

void CommandPaletteView::showEvent(QShowEvent *event)
{
    QFrame::showEvent(event);
    // The field takes the focus on every showing, so typing starts at once.
    m_field->setFocus();
}

void CommandPaletteView::relabel()
{
    // Runs once at construction and again on each bundleChanged, so the texts follow a change of
    // language.
    m_field->setPlaceholderText(m_language.text(QStringLiteral("palette.searchPlaceholder")));
    m_noResults->setText(m_language.text(QStringLiteral("palette.noResults")));
}

void CommandPaletteView::updateRows()
{
    // Rows are built from the store as the list paints them: it has ranked
    // them, but builds only the ones asked for.
    const qsizetype count = m_store.itemCount();
    // The query is captured by value at reset. Every row is highlighted against the query the
    // items were ranked for, even if a row is built later.
    m_list->rows().reset(count, [store = &m_store, query = m_store.query()](qsizetype row) {
        return rowOf(store->itemAt(row), query);
    });
    // With no items, only the label shows. With any, only the list shows.
    m_noResults->setVisible(count == 0);
    m_list->setVisible(count > 0);
    // The count is capped at 1000 before multiplying, which keeps the int product bounded. The
    // height is then capped at 340, so with 3 rows the list is 3 × rowHeight tall, and with many
    // rows it stops at 340.
    const int rowsHeight = int(std::min<qsizetype>(count, 1000)) * PopoverList::rowHeight;
    m_list->setFixedHeight(std::min(rowsHeight, maximumListHeight));
    // The rows were rebuilt: highlight the selection where it now is,
    // scrolling only when the selection itself moves.
    m_list->showSelectedRow(m_store.selectedIndex(), false);
    // The panel shrinks or grows to the list's new fixed height.
    adjustSize();
}

void CommandPaletteView::updateSelection()
{
    m_list->showSelectedRow(m_store.selectedIndex());
}

FieldKeys CommandPaletteView::fieldKeys()
{
    using fieldKey::handled;
    // No key here has a condition or a hint. Each is taken with any modifiers and also on
    // auto-repeat, so holding Up or Down keeps moving.
    return {
        {{Qt::Key_Up}, {}, handled([this] { m_store.selectPrevious(); })},
        {{Qt::Key_Down}, {}, handled([this] { m_store.selectNext(); })},
        {{Qt::Key_Return, Qt::Key_Enter}, {}, handled([this] {
             m_store.executeSelected(m_dispatch);
         })},
        // The query stays for the next showing; present() empties it.
        {{Qt::Key_Escape}, {}, handled([this] { m_store.setPresented(false); })},
    };
}

void CommandPaletteView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Antialiasing keeps the rounded corners smooth.
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath panel;
    panel.addRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
    QColor fill = palette().color(QPalette::Window);
    // The fill is slightly translucent. Then a one-pixel border is drawn around the same rounded
    // path.
    fill.setAlphaF(0.96);
    painter.fillPath(panel, fill);
    painter.setPen(QPen(Style::quaternary(palette()), 1));
    painter.drawPath(panel);
}
