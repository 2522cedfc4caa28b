/*
 * Keeps the visit list. The list operations come from free functions such as recordVisit,
 * remappedVisits and relocatedVisits. The store assigns their result, emits entriesChanged through
 * setEntries only when it differs, and schedules a save of a copy.
 */
#include "services/stores/VisitHistoryStore.h"

#include "model/basics/Text.h"
#include "model/lists/VisitListOperations.h"

VisitHistoryStore::VisitHistoryStore(PersistenceService &service, Scheduler &scheduler,
                                     QObject *parent)
    : QObject(parent)
    , m_saver(service, scheduler)
{ }

void VisitHistoryStore::setEntries(const QList<VisitHistoryEntry> &entries)
{
    if (entries == m_entries)
        return;
    m_entries = entries;
    Q_EMIT entriesChanged(m_entries);
}

void VisitHistoryStore::setShowPopover(bool show)
{
    if (show == m_showPopover)
        return;
    m_showPopover = show;
    Q_EMIT showPopoverChanged(show);
}

void VisitHistoryStore::scheduleSave()
{
    const QList<VisitHistoryEntry> copy = m_entries;
    m_saver.schedule([copy](PersistenceService &service) { service.saveVisitHistory(copy); });
}

void VisitHistoryStore::saveNow()
{
    m_saver.saveNow([this](PersistenceService &service) { service.saveVisitHistory(m_entries); });
}

void VisitHistoryStore::replaceIfChanged(const QList<VisitHistoryEntry> &entries)
{
    if (entries == m_entries)
        return;
    setEntries(entries);
    scheduleSave();
}

void VisitHistoryStore::recordVisit(const QString &folder)
{
    // The `::` reaches the free function, which the member of the same name would otherwise hide.
    // The save is scheduled even when the list came back equal.
    setEntries(::recordVisit(m_entries, folder));
    scheduleSave();
}

void VisitHistoryStore::remapPaths(const QList<PathMapping> &mappings)
{
    replaceIfChanged(remappedVisits(m_entries, mappings));
}

void VisitHistoryStore::removePaths(const QSet<QString> &paths)
{
    replaceIfChanged(relocatedVisits(m_entries, paths));
}

void VisitHistoryStore::removeEntry(const QString &path)
{
    QList<VisitHistoryEntry> kept = m_entries;
    // Entries match when their identity equals the standardized path under textEquals.
    const QString key = standardizedPath(path);
    kept.removeIf(
        [&](const VisitHistoryEntry &entry) { return textEquals(entry.identity(), key); });
    if (kept.size() < m_entries.size()) {
        setEntries(kept);
        scheduleSave();
    }
}

void VisitHistoryStore::restoreEntry(const VisitHistoryEntry &entry, qint64 index)
{
    const QString key = entry.identity();
    QList<VisitHistoryEntry> result = m_entries;
    result.removeIf(
        [&](const VisitHistoryEntry &other) { return textEquals(other.identity(), key); });
    // The index is clamped against the list after the old copy is gone: with 3 entries left, index
    // 7 inserts at 3 (the end) and -2 inserts at 0.
    result.insert(static_cast<qsizetype>(std::clamp<qint64>(index, 0, result.size())), entry);
    setEntries(result);
    scheduleSave();
}
