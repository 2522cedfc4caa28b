/*
 * Shows the stored noise-exclusion patterns as one editable row each and turns every add, type,
 * move and delete into a whole new list for the store. Each edit goes through change, which
 * records the new list and where each row's pattern went, then hands the list to the store. The
 * store's settingsChanged reaches showSettings, which rebuilds the rows to match. If the list it
 * finds is the one change recorded, it moves the selection with the patterns; otherwise it clears
 * it.
 */
#include "views/settings/SearchSettingsView.h"

#include "model/lists/ListEdits.h"
#include "model/search/NoiseExclusionMatcher.h"
#include "services/language/LanguageEnvironment.h"
#include "services/stores/AppSettingsStore.h"
#include "views/common/Inset.h"
#include "views/common/ShownAsWritten.h"
#include "views/settings/ReorderableRowList.h"
#include "views/settings/SettingsForm.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace NoiseExclusionMatcher;

namespace {

// Where the patterns of a list of `size` stand after an edit that moves
// none of them: each where it was.
QList<qsizetype> unmoved(qsizetype size)
{
    // The lambda returns the row indices unchanged, so position i maps to i; e.g. a size of 3
    // gives 0, 1, 2.
    return positionsAfter(size, [](const QList<qsizetype> &rows) { return rows; });
}

}  // namespace

// m_rows is initialised before m_removeSelected because it is declared first, so addDeleteAction
// is called on a list that already exists.
SearchSettingsView::SearchSettingsView(AppSettingsStore &store, LanguageEnvironment &lang,
                                       QWidget *parent)
    : QWidget(parent)
    , m_store(store)
    , m_lang(lang)
    , m_caption(SettingsForm::secondaryLabel(/*caption=*/true))
    , m_rows(new ReorderableRowList)
    , m_add(new QPushButton)
    , m_removeSelected(m_rows->addDeleteAction())
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    addInset(*layout, m_caption, QMargins(12, 12, 12, 6));
    layout->addWidget(m_rows, 1);
    SettingsForm::addBottomBar(*layout, m_add, QStringLiteral("plus"));

    // Appends an empty pattern; no existing pattern moves, so the selection stays on the same
    // rows.
    connect(m_add, &QPushButton::clicked, this, [this] {
        const QStringList &patterns = m_store.settings().noiseExclusions;
        // patterns refers to the store's own list, so it is copied before the new empty entry is
        // appended; e.g. ["a", "b"] becomes ["a", "b", ""] with positions 0, 1.
        change(QStringList(patterns) << QString(), unmoved(patterns.size()));
        // What the user types next goes into the new row, in sight.
        const int last = m_rows->rowCount() - 1;
        m_rows->row(last)->findChild<QLineEdit *>(QStringLiteral("pattern"))->setFocus();
        m_rows->revealRow(last);
    });
    connect(m_rows, &ReorderableRowList::deleteRequested, this,
            [this](const QList<int> &positions) {
                // The positions are turned into a std::set, which sorts them and drops duplicates
                // before removal.
                remove(std::set<qsizetype>(positions.begin(), positions.end()));
            });
    connect(m_rows, &ReorderableRowList::moveRequested, this, [this](int from, int gap) {
        const QStringList &patterns = m_store.settings().noiseExclusions;
        // The same move is applied both to the patterns and to the list of row indices, so
        // positionAfter says where each row's pattern ends up.
        change(exclusionsMoving(patterns, {from}, gap),
               positionsAfter(patterns.size(), [&](const QList<qsizetype> &rows) {
                   return listMoving(rows, {from}, gap);
               }));
    });
    connect(&m_store, &AppSettingsStore::settingsChanged, this, &SearchSettingsView::showSettings);
    connect(&m_lang, &LanguageEnvironment::bundleChanged, this, &SearchSettingsView::relabel);
    // Sets every text and builds the first rows through showSettings.
    relabel();
}

QSize SearchSettingsView::sizeHint() const
{
    return SettingsForm::fixedTabSize(*this, {460, 360});
}

QWidget *SearchSettingsView::makeRow(int position)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    auto *pattern = new QLineEdit;
    pattern->setObjectName(QStringLiteral("pattern"));
    layout->addWidget(pattern, 1);
    auto *trash = new QToolButton;
    trash->setObjectName(QStringLiteral("trash"));
    trash->setAutoRaise(true);
    SettingsForm::setSymbol(*trash, QStringLiteral("trash"));
    layout->addWidget(trash);
    // The row is bound to its position, not to a text. textEdited fires only for user typing, not
    // for setText, so showSettings updating the field does not loop back here.
    connect(pattern, &QLineEdit::textEdited, this, [this, position, pattern](const QString &text) {
        const QStringList &patterns = m_store.settings().noiseExclusions;
        change(exclusionsReplacing(patterns, position, text), unmoved(patterns.size()));
        // The field shows what the store holds, whatever it made of the edit.
        const QString stored = m_store.settings().noiseExclusions.value(position);
        if (pattern->text() != stored)
            pattern->setText(stored);
    });
    connect(trash, &QToolButton::clicked, this, [this, position] { remove({position}); });
    return row;
}

// m_edit is set only while the store call runs. A settingsChanged arriving during that call can
// match it; one arriving at any other time finds it empty.
void SearchSettingsView::change(const QStringList &edited, const QList<qsizetype> &positionAfter)
{
    m_edit = Edit {edited, positionAfter};
    m_store.setNoiseExclusions(edited);
    m_edit.reset();
}

void SearchSettingsView::remove(const std::set<qsizetype> &positions)
{
    const QStringList &patterns = m_store.settings().noiseExclusions;
    change(exclusionsRemoving(patterns, positions),
           positionsAfter(patterns.size(), [&](const QList<qsizetype> &rows) {
               return listRemoving(rows, positions);
           }));
}

void SearchSettingsView::relabel()
{
    m_caption->setText(m_lang.text(QStringLiteral("search.settings.caption")));
    m_rows->setEmptyText(m_lang.text(QStringLiteral("search.settings.empty")));
    m_add->setText(m_lang.text(QStringLiteral("search.settings.add")));
    m_removeSelected->setText(
        shownAsWritten(m_lang.text(QStringLiteral("search.settings.deleteSelected"))));
    // Placeholders and tooltips live in the rows, so they are refreshed there.
    showSettings();
}

void SearchSettingsView::showSettings()
{
    const QStringList &patterns = m_store.settings().noiseExclusions;
    if (patterns != m_shown) {
        // Rows are places in the list, so a change of the list puts other
        // patterns in them. The selection goes where the tab's own edit took
        // its patterns; a list that came from elsewhere says nothing of
        // where they went (equal texts may stand anywhere), so it is dropped
        // rather than left on patterns the user did not pick.
        if (m_edit && m_edit->list == patterns)
            m_rows->followRows(m_edit->positionAfter);
        else
            m_rows->clearSelection();
        m_shown = patterns;
    }
    // Rows are made only for new positions; each one is bound to its position by makeRow.
    m_rows->setRowCount(int(patterns.size()), [this](int position) { return makeRow(position); });
    for (int i = 0; i < m_rows->rowCount(); ++i) {
        auto *pattern = m_rows->row(i)->findChild<QLineEdit *>(QStringLiteral("pattern"));
        // Setting the text only when it differs keeps the cursor of the field being typed in where
        // it is.
        if (pattern->text() != patterns.at(i))
            pattern->setText(patterns.at(i));
        pattern->setPlaceholderText(m_lang.text(QStringLiteral("search.settings.placeholder")));
        m_rows->row(i)
            ->findChild<QToolButton *>(QStringLiteral("trash"))
            ->setToolTip(m_lang.text(QStringLiteral("search.settings.delete")));
    }
}
