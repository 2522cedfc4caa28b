#pragma once

#include "search/SearchIndexDatabase.h"

#include <QtGlobal>

#include <atomic>
#include <exception>
#include <span>
#include <thread>
#include <vector>

class NamePool;

// The names half of inserting stored rows into the search index, run on a
// thread of its own while the index's thread links the entries.
//
// Inserting a row interns the names of the folders that its parent path
// adds to the chain of folders of the previous row's parent path, then the
// row's own name; then it links each of those to its parent. The two halves
// take about as long as each other, and only the first touches the name
// pool, so a warm start runs them side by side. Names are interned in the
// order of a one-by-one insertion that starts with an empty chain, so the
// pool's ids come out the same.
//
// The pool belongs to this thread from construction until finish() or
// destruction; the rows must outlive it.
class RowNaming {
public:
    // A folder the chain gains: the length of its path and its name.
    struct Level {
        qsizetype length;
        qint32 nameID;
    };
    // How a row's parent resolves.
    static constexpr qint32 kTop = -1;  // a top entry, with no parent
    static constexpr qint32 kSameParent = -2;  // the previous row's parent
    struct NamedRow {
        qint32 nameID;
        // kTop, kSameParent, or how many folders of the chain stay before
        // the row's levels are added below them.
        qint32 kept;
        qint32 levelBegin;
        qint32 levelEnd;
    };

    RowNaming(NamePool &names, const SearchIndexDatabase::RowPage &rows);
    // Stops the thread at its next step and waits for it.
    ~RowNaming();
    RowNaming(const RowNaming &) = delete;
    RowNaming &operator=(const RowNaming &) = delete;

    // Waits until `row` is named; nullptr when naming ended before it (the
    // pool is full, or the thread failed: finish() says which).
    const NamedRow *wait(qsizetype row);
    // The folders the row adds to the chain, outermost first.
    std::span<const Level> levels(qsizetype row) const;
    // Stops the thread, waits for it and rethrows what it threw.
    void finish();

private:
    static constexpr qsizetype kChunk = 256;
    static constexpr quint64 kEnded = quint64(1) << 62;

    void run(std::stop_token stop, NamePool &names);
    void publish(qsizetype named, bool ended);

    const SearchIndexDatabase::RowPage &m_rows;
    std::vector<NamedRow> m_named;
    // Per chunk of kChunk rows, written whole before the chunk is published.
    std::vector<std::vector<Level>> m_levels;
    // The number of rows named, with kEnded once the thread is done.
    std::atomic<quint64> m_progress {0};
    qsizetype m_seen = 0;  // rows known to be named; the waiting thread's own
    std::exception_ptr m_error;
    std::jthread m_thread;  // last: it starts once everything else is in place
};
