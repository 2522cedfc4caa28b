#pragma once

#include "services/scheduling/Scheduler.h"

#include <map>

// A Scheduler whose time moves only when a test calls advance(): due actions
// run in order of due time (then of scheduling), including actions scheduled
// by other actions while the time advances.
class ManualScheduler final : public Scheduler {
public:
    Token schedule(std::chrono::milliseconds delay, std::function<void()> action) override
    {
        const Token token = m_nextToken++;
        m_pending.emplace(Key {m_now + delay, token}, std::move(action));
        return token;
    }

    void cancel(Token token) override
    {
        std::erase_if(m_pending, [token](const auto &entry) { return entry.first.token == token; });
    }

    void advance(std::chrono::milliseconds by)
    {
        const std::chrono::milliseconds end = m_now + by;
        while (!m_pending.empty() && m_pending.begin()->first.due <= end) {
            auto first = m_pending.begin();
            m_now = first->first.due;
            std::function<void()> action = std::move(first->second);
            m_pending.erase(first);
            action();
        }
        m_now = end;
    }

    std::chrono::milliseconds now() const { return m_now; }
    std::size_t pendingCount() const { return m_pending.size(); }

private:
    struct Key {
        std::chrono::milliseconds due;
        Token token;
        bool operator<(const Key &other) const
        {
            return due != other.due ? due < other.due : token < other.token;
        }
    };
    std::map<Key, std::function<void()>> m_pending;
    std::chrono::milliseconds m_now {0};
    Token m_nextToken = 1;
};
