#pragma once

#include <QCoroTask>

#include <deque>
#include <utility>

// Database writes that run behind the index: searches read the index, so a
// change is searchable as soon as the index has it, and whoever made it goes
// on while its rows are still being written. The database's worker runs the
// writes in the order they were handed over, so what ends up in the file is
// the same as when each write is awaited in turn.
//
// Bounded: room() waits while more than `rowLimit` rows are still to be
// written, so a database slower than the changes holds their makers back
// instead of piling their rows up in memory. A single write larger than the
// limit waits for every earlier one, then goes alone.
//
// The writes must not throw (SearchIndexHandle's writes drop their errors).
// GUI thread; one coroutine at a time hands over and waits.
class WriteBehind {
public:
    explicit WriteBehind(qsizetype rowLimit)
        : m_rowLimit(rowLimit)
    { }

    // Waits until `rows` more rows may be handed over.
    QCoro::Task<> room(qsizetype rows);
    // Keeps `write`, already handed over (a task runs up to its first wait
    // when it is made), which writes `rows` rows.
    void keep(QCoro::Task<> write, qsizetype rows);
    // Waits until every write kept so far has ended.
    QCoro::Task<> drain();

    bool isEmpty() const { return m_writes.empty(); }

private:
    // Takes the oldest write out and waits until it has ended.
    QCoro::Task<> oldestEnded();
    void dropEnded();

    const qsizetype m_rowLimit;
    std::deque<std::pair<QCoro::Task<>, qsizetype>> m_writes;  // oldest first
    qsizetype m_rows = 0;  // of the writes kept
};
