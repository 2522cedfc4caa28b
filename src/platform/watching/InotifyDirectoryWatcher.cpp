#include "platform/watching/InotifyDirectoryWatcher.h"

#include "platform/files/Descriptor.h"
#include "platform/files/NativeName.h"
#include "platform/files/Utf8.h"
#include "platform/watching/Inotify.h"

#include <QSet>
#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

class InotifyWatch final : public DirectoryWatch {
public:
    InotifyWatch(Descriptor fd, DirectoryWatcher::OnChange onChange)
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
        DirectoryChange change;
        QSet<QString> seen;
        for (;;) {
            const ssize_t got = ::read(m_fd.get(), buffer.data(), buffer.size());
            if (got > 0) {
                any = true;
                for (const InotifyRecord &record :
                     parseInotifyRecords(QByteArrayView(buffer.data(), got)))
                    add(record, change, seen);
                continue;
            }
            if (got < 0 && errno == EINTR)
                continue;
            break;  // EAGAIN: nothing more for now.
        }
        if (!any)
            return;
        // The callback may end this watch; it runs on a copy, last.
        const DirectoryWatcher::OnChange onChange = m_onChange;
        onChange(change);
    }

    static void add(const InotifyRecord &record, DirectoryChange &change, QSet<QString> &seen)
    {
        if (record.mask & IN_IGNORED)
            return;  // the watch ended: the folder's own event came before
        if (record.name.isEmpty() && !(record.mask & ~(entryFactEvents | IN_ISDIR)))
            return;  // the folder's own attributes: its entries are as they were
        // A lost queue or the folder itself going: the names cannot say what
        // changed. A name that is not UTF-8 cannot be looked up by its text.
        const std::optional<QString> name
            = record.name.isEmpty() ? std::nullopt : decodeUtf8Strictly(record.name);
        if (record.mask & (IN_Q_OVERFLOW | IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT) || !name) {
            change.wholeFolder = true;
            return;
        }
        if (!seen.contains(*name)) {
            seen.insert(*name);
            change.names.append(*name);
        }
    }

    Descriptor m_fd;
    DirectoryWatcher::OnChange m_onChange;
    QSocketNotifier *m_notifier;
};

}  // namespace

std::unique_ptr<DirectoryWatcher> makeSystemDirectoryWatcher()
{
    return std::make_unique<InotifyDirectoryWatcher>();
}

std::unique_ptr<DirectoryWatch> InotifyDirectoryWatcher::watch(const QString &folder,
                                                               OnChange onChange)
{
    Descriptor fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
    if (!fd.isOpen()
        || ::inotify_add_watch(fd.get(), NativeName::encode(folder).constData(),
                               folderEntryEvents | entryFactEvents)
            < 0)
        return nullptr;
    return std::make_unique<InotifyWatch>(std::move(fd), std::move(onChange));
}
