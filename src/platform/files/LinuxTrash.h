#pragma once

#include "platform/files/Trash.h"

#include <QByteArray>
#include <QDateTime>

#include <functional>
#include <optional>
#include <sys/types.h>

// The calls through which the Trash changes the disk, and the rule that finds
// a volume's top folder. Tests replace them to fail one step (CI runs as
// root, where permissions stop nothing) or to let a folder stand in for a
// volume.
struct TrashSystem {
    // openat(2), mkdirat(2): -1 with errno set on failure.
    std::function<int(int folder, const char *name, int flags, mode_t mode)> openat;
    std::function<int(int folder, const char *name, mode_t mode)> mkdirat;
    // A rename that never replaces (renameWithoutReplacingAt): 0 or the errno value.
    std::function<int(int fromFolder, const char *from, int toFolder, const char *to)> rename;
    // The top folder of the mounted file system holding `folder`, a path
    // without symbolic links.
    std::function<QByteArray(const QByteArray &folder)> topFolderOf;
    std::function<QDateTime()> now;

    static TrashSystem real();
};

// The freedesktop.org Trash (version 1.0) as the desktop's own tools read it.
//
// An item goes to the trash of the file system that holds it (a symbolic link
// is trashed as the link, wherever it points): the home trash
// `$XDG_DATA_HOME/Trash` when that is on the same file system, else the top
// folder's `.Trash/$uid` (only when `.Trash` is a real folder with the sticky
// bit) or `.Trash-$uid` (created 0700, refused when it is a symbolic link or
// belongs to another user, so no one else can capture what is trashed). An
// item is never copied to another file system's trash, and never deleted.
//
// The record is created exclusively in `info/` before the item moves, so an
// item in the Trash always has one. A name too long to take the record's
// suffix, or already taken, gets another name in the trash; after a bounded
// number of tries the move fails with a clear error.
class LinuxTrash final : public Trash {
public:
    explicit LinuxTrash(TrashSystem system = TrashSystem::real());

    TrashedItem moveToTrash(const QString &path) override;
    void restore(const QString &trashedPath, const QString &originalPath) override;
    QStringList removeOrphanRecords(const QStringList &paths, const QDateTime &since) override;
    QStringList itemsTrashedFrom(const QString &path, const QDateTime &since) override;
    QList<TrashedItem> trashedItemsOf(const QString &path) override;
    std::optional<QString> recordDateOf(const QString &trashedPath, const QString &path) override;

    // The `.trashinfo` record that belongs to a trashed item.
    static QString trashInfoPath(const QString &trashedPath);

private:
    struct Folder;
    struct PlaceOf;
    struct TrashEntry;
    // The trash that would take the item at `path`, with the item's path as
    // its records write it; none when that trash cannot be found.
    std::optional<PlaceOf> placeOf(const QString &path) const;
    // The trash that would take an item of the folder `realFolder` (resolved,
    // on `device`); none when it cannot be found.
    std::optional<Folder> trashOf(dev_t device, const QByteArray &realFolder,
                                  const QString &item) const;
    static QList<TrashEntry> entriesOf(const Folder &trash);
    // Which entries of a trash are read for the records of an item: those
    // named as this Trash names the item, or those of any name (another
    // tool names what it trashes its own way).
    enum class EntryNames { ownOnly, any };
    // The items in the trash that would take `path` whose records name it,
    // with their records' dates as written, the newest first.
    QList<TrashedItem> itemsRecordedAs(const QString &path, EntryNames names) const;

    Folder trashFolderFor(dev_t device, const QByteArray &realFolder, const QString &item) const;
    Folder homeTrash(const QString &item) const;
    Folder volumeTrash(const QByteArray &top, const QString &item) const;
    Folder trashIn(int folder, const QByteArray &name, const QByteArray &path,
                   const QByteArray &top, const QString &item) const;
    QByteArray placeInTrash(int parent, const QByteArray &name, const Folder &trash,
                            const QByteArray &record, const QString &item) const;

    TrashSystem m_system;
};
