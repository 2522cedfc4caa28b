#pragma once

#include "platform/files/ExtendedAttributes.h"
#include "platform/watching/MountTable.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <mutex>
#include <optional>

// Which folders the file-name index covers: the home folder and the local
// volumes mounted under /media/, /run/media/ and /mnt/ (the places desktops
// mount removable and extra disks), never the rest of the system disk and
// never a Time Machine backup disk.
//
// Eager roots are crawled at start-up and watched: the home folder and the
// internal volumes. Deferred roots are crawled the first time the search
// opens: the home folder's Desktop, Documents and Downloads, and every other
// volume (removable, or not saying).
//
// One instance holds the backup verdicts so each volume is probed once per
// crawl start; its members are safe to call from any thread. Paths are
// absolute texts; roots are returned as obtained (home as the system gives
// it, volumes as mounted) and compared by their standardized paths.
class IndexScope {
public:
    struct VolumeEntry {
        QString url;  // the mount point
        std::optional<bool> isInternal;  // none when the system does not say

        friend bool operator==(const VolumeEntry &, const VolumeEntry &) = default;
    };

    struct Roots {
        QStringList eager;
        QStringList deferred;

        friend bool operator==(const Roots &, const Roots &) = default;
    };

    // What the scope asks of the machine; tests hand in their own.
    struct Probes {
        std::function<QString()> homeFolder;
        std::function<QList<MountEntry>()> mountTable;
        std::function<std::optional<bool>(const MountEntry &)> isInternal;
        // The Time Machine test of one volume folder, uncached.
        std::function<bool(const QString &volumePath)> isBackupVolume;
    };
    static Probes systemProbes();

    explicit IndexScope(Probes probes = systemProbes());

    // Enumerates the mounted volumes, keeps the local, browsable, visible
    // ones, tests those under the volume folders for being backups (cached),
    // logs the excluded backups in the "Index" log category and partitions.
    Roots roots();

    // Home first in the eager list, its protected folders first in the
    // deferred one; then each volume under a volume folder that is not an
    // excluded backup: eager when internal, deferred when not or unknown.
    // Each list is free of repeated standardized paths, the first one kept.
    static Roots partitionRoots(const QString &home, const QList<VolumeEntry> &volumes,
                                const QSet<QString> &excludedBackups);

    // Desktop, Documents and Downloads of `home`, whether or not they exist.
    static QStringList protectedSubdirectories(const QString &home);

    // Whether the file system holding `path` is local (on a disk or in
    // memory, not network, FUSE or a kernel view). Hidden, backup or outside
    // the volume folders does not matter here. `table` is the mount table.
    static bool isIndexableVolume(const QString &path,
                                  const QList<MountEntry> &table = readMountTable());

    // Whether `path` lies inside /media/, /run/media/ or /mnt/ (and is not
    // the folder itself).
    static bool isUnderVolumeFolder(const QString &standardizedPath);

    // Appends `path` unless its standardized path is already in `seen`.
    static void appendUnique(const QString &path, QSet<QString> &seen, QStringList &list);

    // The Time Machine verdict: a backup manifest at the volume's root, or an
    // attribute "com.apple.backupd.*" or
    // "com.apple.timemachine.private.structure.metadata" on it. Linux's HFS+
    // driver shows macOS attributes with an "osx." prefix, so that spelling
    // counts too.
    static bool isBackupVerdict(bool manifestExists, const QStringList &attributeNames);
    // The verdict for a real folder: its manifest and its attribute names.
    static bool isBackupVolume(const QString &volumePath,
                               const AttributeLister &list = systemAttributeLister());

    // Forget every cached verdict (at each crawl start) or one volume's (when
    // it is mounted or unmounted).
    void forgetAllBackupVerdicts();
    void forgetBackupVerdict(const QString &volumePath);

private:
    bool cachedBackupVerdict(const QString &volumePath);

    Probes m_probes;
    std::mutex m_lock;  // guards m_verdicts only; never held while probing
    QHash<QString, bool> m_verdicts;  // standardized volume path -> is a backup
};
