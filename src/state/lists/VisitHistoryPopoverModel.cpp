/*
 * Runs the visit-history sheet on top of a snapshot, m_visibleEntries, of the stored entries whose
 * items exist. The rows are derived from that snapshot on each call through the filter, and the
 * selection is held as an entry's identity. A deletion goes to the store at once and is also
 * recorded, with its stored index, in m_lastDeleted. A scheduler token ends that undo offer, and
 * undoDelete puts the entry back at its index and takes a new snapshot. Each private setter
 * compares before it assigns, so signals carry only real changes.
 */
#include "state/lists/VisitHistoryPopoverModel.h"

#include "model/files/Paths.h"
#include "model/keys/FuzzyMatcher.h"
#include "model/lists/VisitListOperations.h"
#include "services/stores/VisitHistoryStore.h"
#include "state/app/AppState.h"

#include <algorithm>

VisitHistoryPopoverModel::VisitHistoryPopoverModel(VisitHistoryStore &store, AppState &appState,
                                                   Scheduler &scheduler, Services services,
                                                   QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_appState(appState)
    , m_scheduler(scheduler)
    , m_services(std::move(services))
{ }

VisitHistoryPopoverModel::~VisitHistoryPopoverModel()
{
    // Closing the sheet keeps the deletion; only the offer to undo it ends.
    if (m_undoExpiry != 0)
        m_scheduler.cancel(m_undoExpiry);
}

void VisitHistoryPopoverModel::setFilterQuery(const QString &query)
{
    if (query == m_filterQuery)
        return;
    // Stored before filteredEntries runs, because the rows are computed from m_filterQuery.
    m_filterQuery = query;
    Q_EMIT filterQueryChanged(m_filterQuery);
    setSelectedID(validVisitSelection(m_selectedID, filteredEntries()));
}

QList<VisitHistoryEntry> VisitHistoryPopoverModel::filteredEntries() const
{
    if (m_filterQuery.isEmpty())
        return m_visibleEntries;
    QList<VisitHistoryEntry> entries;
    // The hits come in ranked order, and only their items are copied into the rows.
    for (const auto &hit : FuzzyMatcher::rankVisits(m_visibleEntries, m_filterQuery))
        entries.append(hit.item);
    return entries;
}

void VisitHistoryPopoverModel::select(const QString &id)
{
    setSelectedID(id);
}

bool VisitHistoryPopoverModel::showsEmptyHistory() const
{
    // While a deletion can still be undone, the list stays up even after the last entry is
    // deleted, so the entry can come back into it.
    return m_store.entries().isEmpty() && !m_lastDeleted;
}

int VisitHistoryPopoverModel::panelHeight(qsizetype storedCount)
{
    if (storedCount == 0)
        return 270;
    // For 3 entries this gives 135 + 120 = 255; for 20 entries the count is capped at 12, giving
    // 135 + 480 = 615.
    return 135 + 40 * int(std::min<qsizetype>(storedCount, 12));
}

void VisitHistoryPopoverModel::appear()
{
    // Checks itemExists once for every stored entry.
    setVisibleEntries(existingEntries());
    // Validated against the whole snapshot, not the filtered rows.
    setSelectedID(validVisitSelection(m_selectedID, m_visibleEntries));
}

void VisitHistoryPopoverModel::stepSelection(int step)
{
    setSelectedID(steppedVisitSelection(m_selectedID, step, filteredEntries()));
}

void VisitHistoryPopoverModel::openSelected()
{
    if (!m_selectedID)
        return;
    // Searched among the filtered rows, so a selection that the filter hides is not opened.
    const QList<VisitHistoryEntry> rows = filteredEntries();
    const auto found = std::find_if(rows.cbegin(), rows.cend(), [&](const VisitHistoryEntry &e) {
        return e.identity() == *m_selectedID;
    });
    if (found == rows.cend())
        return;
    if (m_services.itemExists(urlPath(found->url))) {
        m_appState.addTab(found->url);
        m_store.setShowPopover(false);
        return;
    }
    m_services.beep();
    // Copied, because setSelectedID below replaces m_selectedID.
    const QString gone = *m_selectedID;
    QList<VisitHistoryEntry> remaining = m_visibleEntries;
    // Only the snapshot loses the row; the store is not touched.
    remaining.removeIf([&](const VisitHistoryEntry &e) { return e.identity() == gone; });
    setVisibleEntries(std::move(remaining));
    // The vanished id is no longer among the rows, so validVisitSelection chooses the replacement.
    setSelectedID(validVisitSelection(gone, filteredEntries()));
}

void VisitHistoryPopoverModel::deleteEntry(const QString &path)
{
    // Taken before removal, so visitSelectionAfterRemoving can find the removed row's neighbour in
    // the old rows.
    const QList<VisitHistoryEntry> before = filteredEntries();
    const QList<VisitHistoryEntry> &stored = m_store.entries();
    const auto found
        = std::find_if(stored.cbegin(), stored.cend(),
                       [&](const VisitHistoryEntry &e) { return e.identity() == path; });
    if (found != stored.cend()) {
        // A newer deletion takes over the offer; the older one stays done.
        setLastDeleted(DeletedEntry {*found, qint64(found - stored.cbegin())});
        restartUndoTimer();
    }
    // Runs even when the path is not stored; the snapshot is pruned either way.
    m_store.removeEntry(path);
    QList<VisitHistoryEntry> remaining = m_visibleEntries;
    remaining.removeIf([&](const VisitHistoryEntry &e) { return e.identity() == path; });
    setVisibleEntries(std::move(remaining));
    setSelectedID(visitSelectionAfterRemoving(before, path));
}

bool VisitHistoryPopoverModel::deleteSelected()
{
    if (!m_selectedID)
        return false;
    deleteEntry(*m_selectedID);
    return true;
}

bool VisitHistoryPopoverModel::undoDelete()
{
    if (!m_lastDeleted)
        return false;
    const DeletedEntry deleted = *m_lastDeleted;
    m_store.restoreEntry(deleted.entry, deleted.storeIndex);
    // A new snapshot, so the restored entry appears in its stored place.
    setVisibleEntries(existingEntries());
    setSelectedID(deleted.entry.identity());
    // The expiry still runs, but when it fires, setLastDeleted(nullopt) finds nothing to change
    // and emits nothing.
    setLastDeleted(std::nullopt);
    return true;
}

void VisitHistoryPopoverModel::escape()
{
    if (!m_filterQuery.isEmpty())
        setFilterQuery(QString());
    else
        m_store.setShowPopover(false);
}

QList<VisitHistoryEntry> VisitHistoryPopoverModel::existingEntries() const
{
    QList<VisitHistoryEntry> entries;
    for (const VisitHistoryEntry &entry : m_store.entries()) {
        if (m_services.itemExists(urlPath(entry.url)))
            entries.append(entry);
    }
    return entries;
}

void VisitHistoryPopoverModel::setVisibleEntries(QList<VisitHistoryEntry> entries)
{
    if (entries == m_visibleEntries)
        return;
    m_visibleEntries = std::move(entries);
    Q_EMIT visibleEntriesChanged();
}

void VisitHistoryPopoverModel::setSelectedID(const std::optional<QString> &id)
{
    if (id == m_selectedID)
        return;
    m_selectedID = id;
    Q_EMIT selectedIDChanged(m_selectedID);
}

void VisitHistoryPopoverModel::setLastDeleted(const std::optional<DeletedEntry> &deleted)
{
    if (deleted == m_lastDeleted)
        return;
    m_lastDeleted = deleted;
    Q_EMIT lastDeletedChanged(m_lastDeleted);
}

void VisitHistoryPopoverModel::restartUndoTimer()
{
    if (m_undoExpiry != 0)
        m_scheduler.cancel(m_undoExpiry);
    m_undoExpiry = m_scheduler.schedule(undoWindow, [this] {
        // Reset before anything else, so the destructor never cancels a token that has already
        // fired.
        m_undoExpiry = 0;
        setLastDeleted(std::nullopt);
    });
}
