#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <sys/inotify.h>

// What a folder watch listens for: entries created, deleted or renamed in the
// folder, and the folder itself deleted or renamed; not content changes.
inline constexpr uint32_t folderEntryEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO
    | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

// What changes an entry's size or dates without changing the folder's
// entries: a file written and closed, an entry's attributes or times set.
inline constexpr uint32_t entryFactEvents = IN_CLOSE_WRITE | IN_ATTRIB;

// One record as an inotify descriptor hands it out.
struct InotifyRecord {
    int wd = -1;  // the watch it came from; -1 for a lost queue (IN_Q_OVERFLOW)
    uint32_t mask = 0;  // IN_* bits
    uint32_t cookie = 0;  // pairs the two halves of a rename
    QByteArray
        name;  // the entry's name in the watched folder, raw bytes; empty for the folder itself

    friend bool operator==(const InotifyRecord &, const InotifyRecord &) = default;
};

// Splits what read(2) returned from an inotify descriptor into records, in
// order. A record cut short at the end (the kernel never writes one) is left
// out.
QList<InotifyRecord> parseInotifyRecords(QByteArrayView bytes);

// The bytes the kernel would write for `record`, its name padded with zeros;
// lets a test hand a reader records no file system would produce on demand.
QByteArray encodeInotifyRecord(const InotifyRecord &record);

// One inotify descriptor: watches are added to it and its records read from
// it. Records are read on one thread; wake() may come from any.
class Inotify {
public:
    virtual ~Inotify() = default;

    // Adds a watch on `path` (native bytes), or changes the mask of the watch
    // its inode already has. Returns the watch descriptor, or -errno.
    virtual int addWatch(const QByteArray &path, uint32_t mask) = 0;
    virtual void removeWatch(int wd) = 0;
    // Waits until records arrive, wake() is called or `timeout` passes (none:
    // no limit), then returns every record that can be read without waiting.
    virtual QList<InotifyRecord> read(std::optional<std::chrono::milliseconds> timeout) = 0;
    // Makes the read() in progress, or else the next one, return at once.
    virtual void wake() = 0;
};

// A new inotify descriptor; null when the system refuses one (its limit of
// inotify instances reached).
std::unique_ptr<Inotify> makeSystemInotify();

// The system's limit of inotify watches for one user, shared by all of the
// user's programs; none when `limitFile` cannot be read.
std::optional<int> maxUserWatches(const QString &limitFile
                                  = QStringLiteral("/proc/sys/fs/inotify/max_user_watches"));
