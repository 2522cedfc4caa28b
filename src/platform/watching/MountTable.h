#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <mutex>
#include <optional>
#include <sys/types.h>

// What the file search needs to know about a mounted file system: whether
// walking into it is safe and cheap. Only `local` is ever crawled or offered
// as a volume.
enum class MountKind {
    local,  // on a local block device, or in memory (tmpfs): crawled
    network,  // NFS, SMB and the like: a walk could hang on the network
    fuse,  // a user-space file system (sshfs, archive mounts...): arbitrary latency
    pseudo,  // kernel views and container layers (proc, sysfs, cgroup, overlay)
};

// The kind of a file system by its type name as /proc/self/mountinfo gives
// it ("ext4", "nfs4", "fuse.sshfs"...). Unknown names count as local, so a
// new disk file system is crawled. "fuseblk" (NTFS and exFAT drives through
// FUSE) sits on a local block device and counts as local.
MountKind mountKindOfType(const QString &fileSystemType);

// One line of /proc/self/mountinfo.
struct MountEntry {
    unsigned major = 0;  // the device id; 0 for file systems without a block device
    unsigned minor = 0;
    QString root;  // the folder of the file system mounted here ("/" unless a bind mount)
    QString mountPoint;  // absolute, octal escapes decoded
    QString fileSystemType;
    QString source;

    dev_t device() const;
    friend bool operator==(const MountEntry &, const MountEntry &) = default;
};

// Parses the text of /proc/<pid>/mountinfo. Malformed lines are skipped.
QList<MountEntry> parseMountInfo(const QByteArray &text);

// The mount table of this process; empty when it cannot be read.
QList<MountEntry> readMountTable();

// Whether the block device major:minor is fixed in the machine: false for a
// removable or USB disk (and its partitions), true for another block device,
// none when there is no block device (major 0) or sysfs does not say.
// `sysfsRoot` is "/sys" except in tests.
std::optional<bool> isInternalBlockDevice(unsigned major, unsigned minor,
                                          const QString &sysfsRoot = QStringLiteral("/sys"));

// Mount kinds by device, for a walk that notices a device change under it.
class MountKinds {
public:
    explicit MountKinds(const QList<MountEntry> &table);
    // The kind of the file system with that device id; none when the table
    // does not list it (a btrfs subvolume, or a mount newer than the table).
    std::optional<MountKind> kindOf(dev_t device) const;

private:
    QHash<dev_t, MountKind> m_kinds;
};

// The one rule by which a walk of the file search (a crawl, the placing of
// watches) goes from a folder into another file system mounted inside it:
// local file systems yes; network, FUSE and kernel ones no, since a walk into
// them could hang or never end. A device the table does not list is either
// newer than the table (it is read again, once per such device) or a btrfs
// subvolume, which belongs to the file system above it and is entered.
// Safe to call from several threads.
class MountCrossing {
public:
    explicit MountCrossing(std::function<QList<MountEntry>()> mountTable);

    bool mayEnter(dev_t device);

private:
    std::function<QList<MountEntry>()> m_mountTable;
    std::mutex m_lock;
    MountKinds m_kinds;
    QSet<dev_t> m_reloadedFor;
};
