/*
 * A filterable visit-history sheet built on FilteredListSheet and driven by
 * VisitHistoryPopoverModel. The view keeps no entries of its own. It forwards filter edits,
 * clicks, keys and row-menu deletions to the model, and redraws from the model's signals: new
 * filtered entries rebuild the rows, selection changes move the highlight, and a change in the
 * last deletion updates the panel and the undo toast. m_rowIDs maps row numbers to entry
 * identities and is rebuilt with the rows, so clicks and deletions reach the right entry.
 */
#include "views/popovers/VisitHistoryPopoverView.h"

#include "model/files/Paths.h"
#include "platform/files/FileOps.h"
#include "services/language/LanguageEnvironment.h"
#include "services/stores/VisitHistoryStore.h"
#include "state/lists/VisitHistoryPopoverModel.h"
#include "views/common/Beeper.h"
#include "views/common/EmptyStateWidget.h"
#include "views/common/PopoverTitleBarView.h"
#include "views/common/TextKey.h"
#include "views/popovers/PopoverLayout.h"
#include "views/popovers/PopoverList.h"
#include "views/popovers/UndoToast.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace {

// The toast sits right above the hint row, clear of the list above it.
constexpr int kToastSideInset = 8;
constexpr int kToastGap = 8;

// Uses the caller's itemExists when one is given, otherwise the file-ops one. Beeps go to the
// caller's Beeper, captured by pointer, so that Beeper must outlive the model.
VisitHistoryPopoverModel::Services modelServices(const VisitHistoryPopoverView::Services &s)
{
    std::function<bool(const QString &)> exists = s.itemExists;
    if (!exists)
        exists = [](const QString &path) { return itemExists(path); };
    Beeper *beeper = &s.beeper;
    return {std::move(exists), [beeper] { beeper->beep(); }};
}

}  // namespace

VisitHistoryPopoverView::VisitHistoryPopoverView(VisitHistoryStore &store, AppState &appState,
                                                 LanguageEnvironment &language, Services services,
                                                 QWidget *parent)
    : FilteredListSheet(new PopoverList, language, QStringLiteral("clock.arrow.circlepath"),
                        fixedWidth, parent)
    , m_model(new VisitHistoryPopoverModel(store, appState, services.scheduler,
                                           modelServices(services), this))
    , m_toast(new UndoToast(this))
{
    setFieldKeys(fieldKeys());
    list()->setRowMenu(
        [this] { return this->language().text(QStringLiteral("visitHistory.hint.delete")); },
        [this](qsizetype row) { m_model->deleteEntry(m_rowIDs.value(row)); });
    connect(list(), &PopoverList::rowClicked, this, [this](qsizetype row) {
        // A click outside the current rows is ignored.
        if (row >= 0 && row < m_rowIDs.size())
            m_model->select(m_rowIDs.at(row));
    });
    connect(m_toast, &UndoToast::undoClicked, m_model, &VisitHistoryPopoverModel::undoDelete);
    connect(filterField(), &QLineEdit::textEdited, m_model,
            &VisitHistoryPopoverModel::setFilterQuery);
    connect(m_model, &VisitHistoryPopoverModel::filterQueryChanged, this,
            [this](const QString &query) {
                // Only a query that differs from the field's text is written back, so an edit the
                // user just typed is not set again.
                if (filterField()->text() != query)
                    filterField()->setText(query);
                updateRows();
            });
    connect(m_model, &VisitHistoryPopoverModel::visibleEntriesChanged, this,
            &VisitHistoryPopoverView::updateRows);
    connect(m_model, &VisitHistoryPopoverModel::selectedIDChanged, this,
            &VisitHistoryPopoverView::updateSelection);
    connect(m_model, &VisitHistoryPopoverModel::lastDeletedChanged, this, [this] {
        updateContent();
        updateToast();
    });
    connect(&store, &VisitHistoryStore::entriesChanged, this,
            &VisitHistoryPopoverView::updateContent);
    connect(&language, &LanguageEnvironment::bundleChanged, this,
            &VisitHistoryPopoverView::relabel);

    // relabel already rebuilds the rows and the toast; updateContent then sets the height and the
    // empty state.
    relabel();
    updateContent();
}

bool VisitHistoryPopoverView::appear()
{
    m_model->appear();
    updateRows();
    // The result depends on whether any history exists at all, whatever the filter holds.
    return !m_model->store().entries().isEmpty();
}

void VisitHistoryPopoverView::resizeEvent(QResizeEvent *event)
{
    FilteredListSheet::resizeEvent(event);
    placeToast();
}

void VisitHistoryPopoverView::relabel()
{
    const LanguageEnvironment &lang = language();
    setTitle(lang.text(QStringLiteral("app.menu.visitHistory")));
    emptyState()->setContent(QStringLiteral("clock.arrow.circlepath"),
                             lang.text(QStringLiteral("visitHistory.empty")), QString());
    filterField()->setPlaceholderText(lang.text(QStringLiteral("bookmark.filter.placeholder")));
    updateRows();
    updateToast();
}

void VisitHistoryPopoverView::updateContent()
{
    // The height follows the total number of entries, not the filtered count, so typing a filter
    // doesn't resize the panel.
    setPanelHeight(VisitHistoryPopoverModel::panelHeight(m_model->store().entries().size()));
    showEmptyState(m_model->showsEmptyHistory());
}

void VisitHistoryPopoverView::updateRows()
{
    const QList<VisitHistoryEntry> entries = m_model->filteredEntries();
    m_rowIDs.clear();
    for (const VisitHistoryEntry &entry : entries)
        m_rowIDs.append(entry.identity());
    // entries is captured by value, so the row provider stays valid after this returns. Each row
    // shows the url's last path component, with the path in the second and last fields.
    list()->rows().reset(entries.size(), [entries](qsizetype row) {
        const QString path = urlPath(entries.at(row).url);
        return PopoverRow {urlLastPathComponent(entries.at(row).url), path, {}, {}, path};
    });
    // With an empty query the no-match state shows the empty-history text; otherwise it shows the
    // no-match text.
    noMatchState()->setContent(QStringLiteral("magnifyingglass"),
                               m_model->filterQuery().isEmpty()
                                   ? language().text(QStringLiteral("visitHistory.empty"))
                                   : language().text(QStringLiteral("visitHistory.noMatch")),
                               QString());
    showListOrPlaceholder();
    // Row numbers may have shifted, so the selection is looked up again by identity.
    updateSelection();
}

void VisitHistoryPopoverView::updateSelection()
{
    // A selected entry that the filter hides gives -1, and then no row shows as selected.
    const qsizetype row = m_model->selectedID() ? m_rowIDs.indexOf(*m_model->selectedID()) : -1;
    list()->showSelectedRow(row >= 0 ? std::optional(row) : std::nullopt);
}

void VisitHistoryPopoverView::updateToast()
{
    const auto &deleted = m_model->lastDeleted();
    if (!deleted) {
        m_toast->withdraw();
        // With nothing to undo, the band below the list is released.
        reserveBelowList(0);
        return;
    }
    m_toast->offer(language()
                       .text(QStringLiteral("visitHistory.deleted"))
                       .arg(urlLastPathComponent(deleted->entry.url)),
                   language().text(QStringLiteral("visitHistory.undo")), QStringLiteral("Ctrl+Z"));
    // The toast lies in a band of its own below the list, so that it covers
    // neither the last row nor the placeholder of an emptied list.
    reserveBelowList(m_toast->sizeHint().height() + kToastGap);
    placeToast();
}

void VisitHistoryPopoverView::placeToast()
{
    const int height = m_toast->sizeHint().height();
    const QRect band = reservedBand();
    // The toast sits at the bottom of the reserved band, with the gap above it. For example, a
    // band whose bottom is 459 and a toast 32 high give y = 428, covering 428 to 459. The toast is
    // the sheet's width minus 16.
    m_toast->setGeometry(kToastSideInset, band.bottom() + 1 - height,
                         this->width() - 2 * kToastSideInset, height);
}

FieldKeys VisitHistoryPopoverView::fieldKeys()
{
    FieldKeys keys {
        {{Qt::Key_Up, Qt::Key_Down},
         {},
         fieldKey::stepping([this](int by) { m_model->stepSelection(by); }),
         {QStringLiteral("↑↓"), textKey("visitHistory.hint.move")}},
    };
    keys.append(listKeys(m_model,
                         {textKey("visitHistory.hint.open"), textKey("visitHistory.hint.delete"),
                          textKey("visitHistory.hint.close")}));
    // The undo toast names Ctrl+Z itself: no hint.
    keys.append(FieldKey {{Qt::Key_Z},
                          [this](const QKeyEvent &event) {
                              // Ctrl+Z is claimed only while a deletion can be undone; otherwise
                              // the key falls through. The action's handled result is whatever
                              // undoDelete returns.
                              return fieldKey::withCtrl(event) && m_model->lastDeleted();
                          },
                          [this](const QKeyEvent &) { return m_model->undoDelete(); }});
    return keys;
}
