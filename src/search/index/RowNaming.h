#pragma once

#include "search/index/RowPlan.h"
#include "search/database/SearchIndexDatabase.h"

#include <QtGlobal>

#include <atomic>
#include <exception>
#include <memory>
#include <vector>

class NamePool;
class SerialExecutor;

// The names half of inserting a page of stored rows into the search index,
// done on another thread while the index's own links the entries.
//
// Following the page's plan, it interns the names of the folders each row
// adds to the chain, then the row's own name: in the order a one-by-one
// insertion interns them, so the pool's ids come out the same (until the
// index is full: then names of rows ahead may be in the pool). Interning and
// linking take about as long as each other, and only interning touches the
// name pool.
//
// The work runs on `worker`, which must be idle: a thread that stays from
// page to page keeps the pool in its cache. The pool belongs to it from
// construction until finish() or destruction; the rows and the plan must
// outlive this.
class RowNaming {
public:
    RowNaming(NamePool &names, const SearchIndexDatabase::RowPage &rows, const RowPlan &plan,
              SerialExecutor &worker);
    // Stops the work at its next step and waits for it.
    ~RowNaming();
    RowNaming(const RowNaming &) = delete;
    RowNaming &operator=(const RowNaming &) = delete;

    // Waits until `row` is named; false when naming ended before it (the
    // pool is full, or the thread failed: finish() says which).
    bool wait(qsizetype row);
    // Of a named row: its name, and the names of the plan's levels.
    qint32 nameID(qsizetype row) const { return m_nameIDs[std::size_t(row)]; }
    qint32 levelNameID(qsizetype level) const { return m_levelNameIDs[std::size_t(level)]; }
    // Stops the work, waits for it and rethrows what it threw.
    void finish();

private:
    static constexpr qsizetype kChunk = 256;
    static constexpr quint64 kEnded = quint64(1) << 62;

    // The progress counter, kept alive by the worker's job too: the worker
    // wakes the waiting thread after its last store, by when that thread may
    // have seen the store and destroyed this.
    struct Progress {
        std::atomic<quint64> value {0};  // rows named, with kEnded once done
    };

    void run(NamePool &names, Progress &progress);
    static void publish(Progress &progress, qsizetype named, bool ended);
    void stopAndWait();

    const SearchIndexDatabase::RowPage &m_rows;
    const RowPlan &m_plan;
    std::vector<qint32> m_nameIDs;
    std::vector<qint32> m_levelNameIDs;
    std::shared_ptr<Progress> m_progress = std::make_shared<Progress>();
    qsizetype m_seen = 0;  // rows known to be named; the waiting thread's own
    std::atomic<bool> m_stop {false};
    std::exception_ptr m_error;
};
