#include "platform/watching/InotifyDirectoryWatcher.h"

#include "platform/files/Descriptor.h"
#include "platform/watching/Inotify.h"

#include <QFile>
#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

class InotifyWatch final : public DirectoryWatch {
public:
    InotifyWatch(Descriptor fd, std::function<void()> onChange)
        : m_fd(std::move(fd))
        , m_onChange(std::move(onChange))
        , m_notifier(new QSocketNotifier(m_fd.get(), QSocketNotifier::Read))
    {
        QObject::connect(m_notifier, &QSocketNotifier::activated, [this] { drain(); });
    }

    ~InotifyWatch() override
    {
        // The watch may end inside the notifier's own signal (the callback
        // moved on to another folder), so the notifier goes later, silenced.
        m_notifier->setEnabled(false);
        m_notifier->disconnect();
        m_notifier->deleteLater();
    }

private:
    void drain()
    {
        alignas(inotify_event) std::array<char, 4096> buffer;
        bool any = false;
        for (;;) {
            const ssize_t got = ::read(m_fd.get(), buffer.data(), buffer.size());
            if (got > 0) {
                any = true;
                continue;
            }
            if (got < 0 && errno == EINTR)
                continue;
            break;  // EAGAIN: nothing more for now.
        }
        if (!any)
            return;
        // The callback may end this watch; it runs on a copy, last.
        const std::function<void()> onChange = m_onChange;
        onChange();
    }

    Descriptor m_fd;
    std::function<void()> m_onChange;
    QSocketNotifier *m_notifier;
};

}  // namespace

std::unique_ptr<DirectoryWatcher> makeSystemDirectoryWatcher()
{
    return std::make_unique<InotifyDirectoryWatcher>();
}

std::unique_ptr<DirectoryWatch> InotifyDirectoryWatcher::watch(const QString &folder,
                                                               std::function<void()> onChange)
{
    Descriptor fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
    if (!fd.isOpen()
        || ::inotify_add_watch(fd.get(), QFile::encodeName(folder).constData(), folderEntryEvents)
            < 0)
        return nullptr;
    return std::make_unique<InotifyWatch>(std::move(fd), std::move(onChange));
}
