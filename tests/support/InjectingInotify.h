#pragma once

#include "platform/watching/Inotify.h"

#include <QList>

#include <functional>
#include <memory>
#include <mutex>

// A real inotify descriptor whose reader also gets the records a test hands
// in (a lost queue on demand), and whose watches can be refused as if the
// system had run out of them.
class InjectingInotify final : public Inotify {
public:
    InjectingInotify()
        : m_real(makeSystemInotify())
    { }

    // Makes addWatch answer -errno for the paths `refuse` returns an errno for.
    std::function<int(const QByteArray &path)> refuse = [](const QByteArray &) { return 0; };

    // Safe from any thread; the reader sees the records after what it
    // already read from the kernel.
    void inject(const QList<InotifyRecord> &records)
    {
        {
            std::lock_guard lock(m_lock);
            m_injected.append(records);
        }
        m_real->wake();
    }

    int addWatch(const QByteArray &path, uint32_t mask) override
    {
        if (const int error = refuse(path))
            return -error;
        return m_real->addWatch(path, mask);
    }

    void removeWatch(int wd) override { m_real->removeWatch(wd); }

    QList<InotifyRecord> read(std::optional<std::chrono::milliseconds> timeout) override
    {
        QList<InotifyRecord> records = m_real->read(timeout);
        std::lock_guard lock(m_lock);
        records.append(std::exchange(m_injected, {}));
        return records;
    }

    void wake() override { m_real->wake(); }

private:
    std::unique_ptr<Inotify> m_real;
    std::mutex m_lock;
    QList<InotifyRecord> m_injected;
};
