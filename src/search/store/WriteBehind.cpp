#include "search/store/WriteBehind.h"

QCoro::Task<> WriteBehind::room(qsizetype rows)
{
    dropEnded();
    while (!m_writes.empty() && m_rows + rows > m_rowLimit)
        co_await oldestEnded();
}

void WriteBehind::keep(QCoro::Task<> write, qsizetype rows)
{
    m_rows += rows;
    m_writes.emplace_back(std::move(write), rows);
}

QCoro::Task<> WriteBehind::drain()
{
    // One by one from the front, so that a write kept meanwhile is waited
    // for too.
    while (!m_writes.empty())
        co_await oldestEnded();
}

QCoro::Task<> WriteBehind::oldestEnded()
{
    auto [oldest, rows] = std::move(m_writes.front());
    m_writes.pop_front();
    m_rows -= rows;
    co_await std::move(oldest);
}

void WriteBehind::dropEnded()
{
    while (!m_writes.empty() && m_writes.front().first.isReady()) {
        m_rows -= m_writes.front().second;
        m_writes.pop_front();
    }
}
