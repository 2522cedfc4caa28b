/*
 * Interns the names of a page of rows on a second thread while the caller takes them in order. For
 * each row the thread splits the path and matches its parent against the previous row's folder
 * chain, interning only the folders the two do not share. It publishes its progress once per chunk
 * through an atomic count with an end flag. wait() yields and then blocks on that count, and
 * finish() stops the thread and rethrows any exception it caught.
 */
#include "search/RowNaming.h"

#include "search/NamePool.h"
#include "search/PathLevels.h"

RowNaming::RowNaming(NamePool &names, const SearchIndexDatabase::RowPage &rows)
    : m_rows(rows)
    , m_named(std::size_t(rows.size()))
    , m_levels(std::size_t((rows.size() + kChunk - 1) / kChunk))
    , m_thread([this, &names](std::stop_token stop) { run(std::move(stop), names); })
{ }

RowNaming::~RowNaming()
{
    // The destructor stops the thread without rethrowing; only finish reports its error.
    if (m_thread.joinable()) {
        m_thread.request_stop();
        m_thread.join();
    }
}

void RowNaming::finish()
{
    if (m_thread.joinable()) {
        m_thread.request_stop();
        m_thread.join();
    }
    if (m_error)
        std::rethrow_exception(std::exchange(m_error, nullptr));
}

const RowNaming::NamedRow *RowNaming::wait(qsizetype row)
{
    // A chunk takes the other thread microseconds: yielding a few times
    // usually sees it published, sooner than being woken up would.
    constexpr int yieldsBeforeSleeping = 64;
    int yields = 0;
    // m_seen caches the last published count, so rows already known are returned without reading
    // the atomic.
    while (row >= m_seen) {
        const quint64 progress = m_progress.load(std::memory_order_acquire);
        m_seen = qsizetype(progress & ~kEnded);
        if (row < m_seen)
            break;
        // The run ended before this row, because a name could not be interned or the thread was
        // stopped, so there is no row to give.
        if (progress & kEnded)
            return nullptr;
        if (yields++ < yieldsBeforeSleeping)
            std::this_thread::yield();
        else
            m_progress.wait(progress, std::memory_order_acquire);
    }
    return &m_named[std::size_t(row)];
}

std::span<const RowNaming::Level> RowNaming::levels(qsizetype row) const
{
    const NamedRow &named = m_named[std::size_t(row)];
    const std::vector<Level> &chunk = m_levels[std::size_t(row / kChunk)];
    return std::span(chunk).subspan(std::size_t(named.levelBegin),
                                    std::size_t(named.levelEnd - named.levelBegin));
}

void RowNaming::publish(qsizetype named, bool ended)
{
    // The release store pairs with the acquire load in wait, so every row below the count is fully
    // written when the count is seen.
    m_progress.store(quint64(named) | (ended ? kEnded : 0), std::memory_order_release);
    m_progress.notify_one();
}

void RowNaming::run(std::stop_token stop, NamePool &names)
{
    qsizetype row = 0;
    try {
        // The chain as the index's thread will hold it: the parent path of
        // the last row whose parent was resolved, and its folders' lengths.
        QByteArrayView lastParent;
        std::vector<qsizetype> chain;
        std::vector<qsizetype> unshared;
        for (qsizetype chunkStart = 0; chunkStart < m_rows.size(); chunkStart += kChunk) {
            if (stop.stop_requested())
                break;
            std::vector<Level> &levels = m_levels[std::size_t(chunkStart / kChunk)];
            const qsizetype chunkEnd = std::min(m_rows.size(), chunkStart + kChunk);
            for (; row < chunkEnd; ++row) {
                NamedRow &named = m_named[std::size_t(row)];
                const PathSplit split = splitPath(m_rows.path(row));
                if (split.isTop) {
                    named.kept = kTop;
                } else if (!chain.empty() && split.parent == lastParent) {
                    named.kept = kSameParent;
                } else {
                    const std::size_t kept = unsharedLevels(
                        split.parent, lastParent, chain.size(),
                        [&chain](std::size_t k) { return chain[k]; }, unshared);
                    chain.resize(kept);
                    named.kept = qint32(kept);
                    named.levelBegin = qint32(levels.size());
                    for (auto length = unshared.rbegin(); length != unshared.rend(); ++length) {
                        const qint32 nameID
                            = names.internUtf8(splitPath(split.parent.first(*length)).name);
                        if (nameID == NamePool::kNone) {
                            // A full pool ends the run with this row unpublished, so wait gives
                            // null for it and for every later row.
                            publish(row, /*ended=*/true);
                            return;
                        }
                        levels.push_back({*length, nameID});
                        chain.push_back(*length);
                    }
                    named.levelEnd = qint32(levels.size());
                    lastParent = split.parent;
                }
                named.nameID = names.internUtf8(m_rows.name(row));
                if (named.nameID == NamePool::kNone) {
                    publish(row, /*ended=*/true);
                    return;
                }
            }
            publish(row, /*ended=*/false);
        }
    } catch (...) {
        m_error = std::current_exception();
    }
    // Reached on stop, on completion and after an exception, so a waiting reader is released.
    publish(row, /*ended=*/true);
}
