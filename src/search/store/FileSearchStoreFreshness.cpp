// The FileSearchStore's freshness: file-system changes applied to the index
// and its database while the program runs, the catch-up on what changed
// while it did not, and the event checkpoint that links the two.
//
// Batches from the watcher, the catch-up at start and the sweeps of folders
// without a watch are applied strictly one after another, in the order they
// arrived: two batches that touch one path never reach the database out of
// order, and a batch's checkpoint is recorded only after every earlier one.

#include "search/store/FileSearchStore.h"

#include "model/files/PathMapping.h"
#include "model/files/Paths.h"
#include "search/crawl/FolderDifferences.h"
#include "search/database/SearchIndexDatabase.h"
#include "services/scheduling/BackpressuredStreamIterator.h"
#include "services/scheduling/Scheduler.h"

#include <QFile>
#include <QMetaObject>
#include <QPointer>
#include <QSet>

#include <sys/stat.h>

namespace {

// Whether something (a symbolic link too, dangling or not) is at `path`.
bool existsAt(const QString &path)
{
    struct stat status { };
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0;
}

IndexChange rescanOf(const QString &path)
{
    IndexChange change;
    change.path = path;
    change.mustRescanSubtree = true;
    return change;
}

// Whether `path` lies under a folder of `folders`, which holds index paths.
bool liesUnderAny(const QString &path, const QSet<QString> &folders)
{
    return isPathCovered(path, folders, PathComparison::exact);
}

// The moment from which folder times count as changed, for changes applied
// up to `since`. A `since` after `now` means the clock was set back since it
// was taken: no folder time can be trusted, so every folder counts.
quint64 changedSinceFor(quint64 since, quint64 now)
{
    if (since > now)
        return 0;
    const auto slack = quint64(FileSearchStore::catchUpSlack.count());
    return since > slack ? since - slack : 0;
}

}  // namespace

void FileSearchStore::startWatcher(quint64 since)
{
    if (!m_watcher)
        return;
    // Runs on the watcher's thread and only posts the batch to the store.
    // Events posted to one object keep their order, and go with it: once the
    // store is gone nothing runs (and its destructor stops the watcher first).
    FreshnessWatching::BatchHandler onBatch
        = [this](QList<IndexChange> changes, quint64 latestEventId) {
              QMetaObject::invokeMethod(
                  this,
                  [this, changes = std::move(changes), latestEventId]() mutable {
                      receiveWatcherBatch(std::move(changes), latestEventId);
                  },
                  Qt::QueuedConnection);
          };
    m_watcher->start(m_sources.roots(), since, std::move(onBatch));
}

FileSearchStore::FreshnessWork FileSearchStore::watchFrom(quint64 since)
{
    // Folders without a watch are known only up to their last sweep; a
    // restarted watcher may have room for them.
    quint64 from = since;
    if (m_someFoldersUnwatched && m_unwatchedSweptAt)
        from = std::min(from, *m_unwatchedSweptAt);
    // Taken before the watcher starts: what changes after it is reported,
    // what changed before it is found by the catch-up.
    const quint64 watchStart = m_sources.currentEventId();
    startWatcher(since);
    return [this, from, watchStart] { return catchUp(from, watchStart); };
}

void FileSearchStore::receiveWatcherBatch(QList<IndexChange> changes, quint64 latestEventId)
{
    inOrder([this, changes = std::move(changes), latestEventId] {
        return applyChanges(changes, latestEventId);
    });
}

QCoro::Task<> FileSearchStore::inOrder(FreshnessWork work)
{
    m_freshnessQueue.append(std::move(work));
    if (m_applyingChanges)
        co_return;  // The run under way takes it in its turn.
    QPointer<FileSearchStore> self(this);
    m_applyingChanges = true;
    while (!m_freshnessQueue.isEmpty()) {
        const FreshnessWork next = m_freshnessQueue.takeFirst();
        QCoro::Task<> running = next();
        co_await std::move(running);
        if (!self)
            co_return;
    }
    m_applyingChanges = false;
}

// Batches

QCoro::Task<> FileSearchStore::applyChanges(QList<IndexChange> changes, quint64 latestEventId)
{
    QPointer<FileSearchStore> self(this);
    const bool applied = co_await applyChangeList(std::move(changes));
    if (!self)
        co_return;
    m_lastAppliedEventId = std::max(m_lastAppliedEventId.value_or(0), latestEventId);
    if (!m_rescanCoalescer.inFlight && m_rescanCoalescer.pending.isEmpty())
        recordCheckpoint(latestEventId);
    // A batch whose changes were all excluded changes nothing a search shows.
    if (applied)
        scheduleFreshnessRefresh();
}

QCoro::Task<bool> FileSearchStore::applyChangeList(QList<IndexChange> changes)
{
    QPointer<FileSearchStore> self(this);
    const QList<Rule> rules = currentRules();
    changes.removeIf([&](const IndexChange &change) {
        return NoiseExclusionMatcher::matches(change.path, rules);
    });
    if (changes.isEmpty())
        co_return false;

    // Each change becomes one insertion or one removal, decided once here, so
    // that the index and the database make the same decision even if the
    // item comes or goes meanwhile. A rename, or an item both created and
    // removed, may or may not have left something at its path: what is there
    // now decides. A change that asks for a rescan is left to the rescan
    // entirely.
    QList<IndexChange> decided;
    QStringList rescans;
    for (const IndexChange &change : std::as_const(changes)) {
        if (change.mustRescanSubtree) {
            rescans.append(standardizedPath(change.path));
            continue;
        }
        bool present = false;
        if (change.renamed || (change.created && change.removed))
            present = existsAt(change.path);
        else if (change.created)
            present = true;
        else if (!change.removed)
            continue;
        IndexChange one;
        one.path = change.path;
        one.isDirectory = change.isDirectory;
        one.created = present;
        one.removed = !present;
        decided.append(one);
    }

    if (!decided.isEmpty()) {
        co_await applyChanges(std::move(decided));
        if (!self)
            co_return false;
    }
    for (const QString &folder : std::as_const(rescans))
        m_rescanCoalescer.enqueue(folder);
    co_await drainRescans();
    co_return true;
}

// Rescans

QCoro::Task<> FileSearchStore::drainRescans()
{
    QPointer<FileSearchStore> self(this);
    // The drain that runs a rescan takes every folder queued meanwhile.
    if (m_rescanCoalescer.inFlight)
        co_return;
    const QList<Rule> rules = currentRules();
    bool ingested = false;
    while (!m_rescanCoalescer.pending.isEmpty()) {
        const QString folder = m_rescanCoalescer.pending.takeFirst();
        m_rescanCoalescer.inFlight = folder;
        const bool found = co_await rescan(folder, rules);
        if (!self)
            co_return;
        ingested = ingested || found;
        m_rescanCoalescer.inFlight.reset();
    }
    if (ingested)
        co_await setIndexState(BuildState::ready());
}

// Crawls `folder` again and makes the index and the database hold exactly
// what it found below it: every entry found is upserted (a path found again
// loses its tombstone, so a folder re-created under an old name is
// searchable), and every entry below the folder that the crawl did not find
// is tombstoned and its rows deleted, except below a folder the crawl could
// not read (the rescanned folder included): its entries stay as they were.
// Returns whether the crawl found anything.
QCoro::Task<bool> FileSearchStore::rescan(QString folder, QList<Rule> rules)
{
    QPointer<FileSearchStore> self(this);
    // The entries the crawl found, by id in the index the crawl started on;
    // touched only on that index's worker.
    const std::shared_ptr<IndexActor> index = m_index;
    auto seen = std::make_shared<std::vector<bool>>();
    auto unreadable = std::make_shared<QStringList>();
    bool found = false;
    BackpressuredStreamIterator<QList<RawEntry>> batches(m_sources.crawl(folder, rules));
    while (std::optional<QList<RawEntry>> batch = co_await batches.next()) {
        if (!self)
            co_return found;
        unreadable->append(takeUnreadable(*batch));
        if (batch->isEmpty())
            continue;
        found = true;
        co_await writeEntries(*batch);
        if (!self)
            co_return found;
        QStringList paths;
        paths.reserve(batch->size());
        for (const RawEntry &entry : std::as_const(*batch))
            paths.append(standardizedPath(entry.url));
        IndexEdit edit = foundAgain(*batch);
        co_await changeIndex(std::move(edit));
        if (!self)
            co_return found;
        auto mark = index->run([seen, paths = std::move(paths)](SearchIndex &i) {
            seen->resize(std::size_t(i.entryCount()));
            for (const QString &path : paths) {
                if (const std::optional<qint32> id = i.lookup(path))
                    (*seen)[std::size_t(*id)] = true;
            }
        });
        co_await std::move(mark);
        if (!self)
            co_return found;
    }
    // The walk ends by itself also once the store is gone.
    if (!self)
        co_return found;
    // A rebuild took over meanwhile: its own crawl is the fresher account.
    if (m_index != index)
        co_return found;

    auto sweep = index->run([seen, unreadable, folder](SearchIndex &i) {
        QList<IndexChange> gone;
        const std::optional<qint32> top = i.lookup(folder);
        if (!top)
            return gone;
        // What lies below an unreadable folder was not looked at, so its
        // absence from the crawl says nothing.
        QSet<qint32> unknown;
        for (const QString &path : std::as_const(*unreadable)) {
            if (const std::optional<qint32> id = i.lookup(path))
                unknown.insert(*id);
        }
        if (unknown.contains(*top))
            return gone;
        std::vector<qint32> stack = i.children(*top);
        while (!stack.empty()) {
            const qint32 id = stack.back();
            stack.pop_back();
            if (i.isTombstoned(id) || unknown.contains(id))
                continue;  // everything below it is left as it is
            if (std::size_t(id) < seen->size() && (*seen)[std::size_t(id)]) {
                const std::vector<qint32> below = i.children(id);
                stack.insert(stack.end(), below.begin(), below.end());
                continue;
            }
            IndexChange change;
            change.path = i.path(id);
            change.isDirectory = i.entry(id).isDirectory();
            change.removed = true;
            gone.append(change);
        }
        return gone;
    });
    QList<IndexChange> gone = co_await std::move(sweep);
    if (!self || gone.isEmpty())
        co_return found;
    co_await applyChanges(std::move(gone));
    co_return found;
}

// Catching up

QCoro::Task<> FileSearchStore::catchUp(quint64 since, quint64 now)
{
    QPointer<FileSearchStore> self(this);
    QStringList roots = m_sources.roots();
    const bool applied
        = co_await sweepChangedFolders(std::move(roots), changedSinceFor(since, now));
    if (!self)
        co_return;
    // Everything up to the watcher's start is in now, also in the folders
    // the watcher could not watch.
    m_unwatchedSweptAt = now;
    askUnwatchedFolders();
    m_lastAppliedEventId = std::max(m_lastAppliedEventId.value_or(0), now);
    if (!m_rescanCoalescer.inFlight && m_rescanCoalescer.pending.isEmpty())
        recordCheckpoint(now);
    if (applied)
        scheduleFreshnessRefresh();
}

void FileSearchStore::sweepUnwatchedFolders()
{
    if (m_isTracking && m_watcher)
        inOrder([this] { return sweepUnwatched(); });
}

QCoro::Task<> FileSearchStore::sweepUnwatched()
{
    QPointer<FileSearchStore> self(this);
    if (!m_unwatchedSweptAt)
        co_return;  // The catch-up has not finished: it covers them.
    const std::optional<QStringList> folders = askUnwatchedFolders();
    if (!folders)
        co_return;  // Asked again at the next checkpoint or sweep.
    if (folders->isEmpty()) {
        // Every folder has a watch (perhaps only known since the last
        // checkpoint, which then stayed at the last sweep).
        if (m_lastAppliedEventId && !m_rescanCoalescer.inFlight
            && m_rescanCoalescer.pending.isEmpty())
            recordCheckpoint(*m_lastAppliedEventId);
        co_return;
    }
    const quint64 now = m_sources.currentEventId();
    const bool applied
        = co_await sweepChangedFolders(*folders, changedSinceFor(*m_unwatchedSweptAt, now));
    if (!self)
        co_return;
    m_unwatchedSweptAt = now;
    if (m_lastAppliedEventId && !m_rescanCoalescer.inFlight && m_rescanCoalescer.pending.isEmpty())
        recordCheckpoint(*m_lastAppliedEventId);
    if (applied)
        scheduleFreshnessRefresh();
}

// Compares every folder below `folders` changed since `changedSince` with
// the index and applies the differences like a batch; a folder found new is
// rescanned, which covers everything inside it. Returns whether any change
// was applied.
QCoro::Task<bool> FileSearchStore::sweepChangedFolders(QStringList folders, quint64 changedSince)
{
    QPointer<FileSearchStore> self(this);
    if (!m_sources.changedFolders || folders.isEmpty())
        co_return false;
    const QList<Rule> rules = currentRules();
    BackpressuredStreamIterator<QList<FolderListing>> listings(
        m_sources.changedFolders(folders, rules, changedSince));
    QSet<QString> arrived;
    bool applied = false;
    while (std::optional<QList<FolderListing>> batch = co_await listings.next()) {
        if (!self)
            co_return applied;
        batch->removeIf(
            [&](const FolderListing &listing) { return liesUnderAny(listing.path, arrived); });
        auto compare = m_index->run([listed = std::move(*batch)](SearchIndex &i) {
            QList<IndexChange> differences;
            for (const FolderListing &listing : listed)
                differences.append(folderDifferences(i, listing));
            return differences;
        });
        const QList<IndexChange> differences = co_await std::move(compare);
        if (!self)
            co_return applied;
        QList<IndexChange> changes;
        for (const IndexChange &change : differences) {
            const QString path = standardizedPath(change.path);
            if (liesUnderAny(path, arrived))
                continue;
            changes.append(change);
            if (change.created && change.isDirectory) {
                arrived.insert(path);
                changes.append(rescanOf(change.path));
            }
        }
        const bool any = co_await applyChangeList(std::move(changes));
        if (!self)
            co_return applied;
        applied = applied || any;
    }
    co_return applied;
}

// Asks the watcher, without waiting, which folders it left without a watch.
// While it does not know yet, some count as unwatched: the checkpoint then
// stays at their last sweep, so the next start's catch-up skips nothing.
std::optional<QStringList> FileSearchStore::askUnwatchedFolders()
{
    const std::optional<QStringList> folders
        = m_watcher ? m_watcher->unwatchedFolders() : QStringList();
    m_unwatchedKnown = folders.has_value();
    m_someFoldersUnwatched = !folders || !folders->isEmpty();
    return folders;
}

// Checkpoints

void FileSearchStore::recordCheckpoint(quint64 eventId)
{
    if (!m_unwatchedKnown)
        askUnwatchedFolders();
    // Changes in folders without a watch are known only up to their last
    // sweep: a later checkpoint would let the next start skip them.
    if (m_someFoldersUnwatched && m_unwatchedSweptAt && eventId > *m_unwatchedSweptAt)
        eventId = *m_unwatchedSweptAt;
    if (m_lastRecordedCheckpoint && eventId <= *m_lastRecordedCheckpoint)
        return;  // Never backwards.
    m_lastRecordedCheckpoint = eventId;
    m_pendingCheckpoint = eventId;
    m_checkpointPersistTask.replace(
        [this](std::stop_token stop) { return persistCheckpointAfterPause(std::move(stop)); });
}

QCoro::Task<> FileSearchStore::persistCheckpointAfterPause(std::stop_token stop)
{
    QPointer<FileSearchStore> self(this);
    co_await m_scheduler.sleep(checkpointDebounce);
    if (!self || stop.stop_requested())
        co_return;
    co_await flushPendingCheckpoint();
}

QCoro::Task<> FileSearchStore::flushPendingCheckpoint()
{
    QPointer<FileSearchStore> self(this);
    if (!m_pendingCheckpoint)
        co_return;
    const quint64 eventId = *m_pendingCheckpoint;
    co_await saveCheckpoint(eventId);
    // A newer id recorded during the write stays pending for its own write.
    if (self && m_pendingCheckpoint == eventId)
        m_pendingCheckpoint.reset();
}

QCoro::Task<> FileSearchStore::saveCheckpoint(quint64 eventId)
{
    const QString key = SearchIndexDatabase::primaryCheckpointKey();
    co_await writeDatabase(&SearchIndexDatabase::saveCheckpoint, key, eventId);
}
