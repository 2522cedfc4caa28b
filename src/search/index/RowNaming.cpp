/*
 * Interns a page's names on a worker thread while the calling thread waits for them row by row.
 * The constructor posts run(), which interns each row's new folder names and then its own name,
 * and after every chunk stores a counter of rows named, with the kEnded bit set once it stops.
 * wait() reads that counter, yielding and then blocking until a row is covered. finish() and the
 * destructor raise m_stop and block until kEnded appears; finish() then rethrows anything run()
 * caught.
 */
#include "search/index/RowNaming.h"

#include "search/index/NamePool.h"
#include "services/scheduling/SerialExecutor.h"

RowNaming::RowNaming(NamePool &names, const SearchIndexDatabase::RowPage &rows, const RowPlan &plan,
                     SerialExecutor &worker)
    : m_rows(rows)
    , m_plan(plan)
    , m_nameIDs(std::size_t(rows.size()))
    , m_levelNameIDs(std::size_t(plan.levelCount()))
{
    // The job holds its own copy of the progress pointer, so the notify after run()'s last store
    // reaches live memory even if this object is already destroyed.
    worker.post([this, &names, progress = m_progress] { run(names, *progress); });
}

RowNaming::~RowNaming()
{
    stopAndWait();
}

void RowNaming::finish()
{
    stopAndWait();
    if (m_error)
        std::rethrow_exception(std::exchange(m_error, nullptr));
}

void RowNaming::stopAndWait()
{
    // run() reads the flag only between chunks; it publishes kEnded on every way out, so this loop
    // always ends.
    m_stop.store(true, std::memory_order_relaxed);
    std::atomic<quint64> &value = m_progress->value;
    for (quint64 progress = value.load(std::memory_order_acquire); !(progress & kEnded);
         progress = value.load(std::memory_order_acquire))
        value.wait(progress, std::memory_order_acquire);
}

bool RowNaming::wait(qsizetype row)
{
    // A chunk takes the other thread microseconds: yielding a few times
    // usually sees it published, sooner than being woken up would.
    constexpr int yieldsBeforeSleeping = 64;
    int yields = 0;
    // m_seen caches the count, so rows already covered cost no atomic load.
    while (row >= m_seen) {
        const quint64 progress = m_progress->value.load(std::memory_order_acquire);
        // Example: naming ended at row 300 gives m_seen 300, so wait(299) is true and wait(300)
        // false.
        m_seen = qsizetype(progress & ~kEnded);
        if (row < m_seen)
            break;
        if (progress & kEnded)
            return false;
        if (yields++ < yieldsBeforeSleeping)
            std::this_thread::yield();
        else
            m_progress->value.wait(progress, std::memory_order_acquire);
    }
    return true;
}

void RowNaming::publish(Progress &progress, qsizetype named, bool ended)
{
    // The release store makes the ids written before it visible to the acquire loads in wait().
    progress.value.store(quint64(named) | (ended ? kEnded : 0), std::memory_order_release);
    progress.value.notify_one();
}

void RowNaming::run(NamePool &names, Progress &progress)
{
    // Rows ahead whose names' slots are loaded while this one is interned.
    constexpr qsizetype kPrefetchDistance = 8;
    qsizetype row = 0;
    try {
        for (qsizetype chunkStart = 0; chunkStart < m_rows.size(); chunkStart += kChunk) {
            if (m_stop.load(std::memory_order_relaxed))
                break;
            const qsizetype chunkEnd = std::min(m_rows.size(), chunkStart + kChunk);
            // row is not reset per chunk, so after a stop or failure it still counts the rows
            // fully named.
            for (; row < chunkEnd; ++row) {
                if (row + kPrefetchDistance < m_rows.size())
                    names.prefetch(m_plan.step(row + kPrefetchDistance).nameHash);
                const RowPlan::Step &step = m_plan.step(row);
                const QByteArrayView path = m_rows.path(row);
                // The folders come before the row's own name, as a one-by-one insertion interns
                // them, so the ids match.
                for (qint32 level = step.levelBegin; level < step.levelEnd; ++level) {
                    const RowPlan::Level &folder = m_plan.level(level);
                    const qint32 nameID = names.internUtf8(
                        path.sliced(folder.nameBegin, folder.length - folder.nameBegin),
                        folder.nameHash);
                    if (nameID == NamePool::kNone) {
                        // This row is not named, so the count stops before it; the return skips
                        // the final publish.
                        publish(progress, row, /*ended=*/true);
                        return;
                    }
                    m_levelNameIDs[std::size_t(level)] = nameID;
                }
                const qint32 nameID = names.internUtf8(m_rows.name(row), step.nameHash);
                if (nameID == NamePool::kNone) {
                    publish(progress, row, /*ended=*/true);
                    return;
                }
                m_nameIDs[std::size_t(row)] = nameID;
            }
            publish(progress, row, /*ended=*/false);
        }
    } catch (...) {
        m_error = std::current_exception();
    }
    publish(progress, row, /*ended=*/true);
}
