/*
 * Decides which folders the index crawls. roots() reads the home folder and the mount table
 * through the injected probes, keeps the local, visible volumes, and tests those under the volume
 * folders for being backups through a mutex-guarded verdict cache. It then hands the survivors to
 * partitionRoots, which splits them into eager and deferred lists. The static helpers are pure
 * path and attribute tests, callable without any probes.
 */
#include "search/crawl/IndexScope.h"

#include "model/basics/Text.h"
#include "model/files/Paths.h"
#include "platform/files/FileOps.h"
#include "search/database/PathListText.h"
#include "services/logging/Log.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace {

// The backup markers isBackupVerdict looks for: a file at the volume's root, and attribute names
// matched by prefix (backupdPrefix) or in full (structureMetadata).
const QLatin1String manifestName("backup_manifest.plist");
const QLatin1String backupdPrefix("com.apple.backupd.");
const QLatin1String structureMetadata("com.apple.timemachine.private.structure.metadata");
// How Linux's HFS+ driver lists attributes of no Linux namespace.
const QLatin1String hfsPlusPrefix("osx.");

bool isBackupAttribute(QStringView name)
{
    return name.startsWith(backupdPrefix) || name == structureMetadata;
}

// A mount point whose own name starts with "." is hidden, as any such folder.
bool isHiddenMountPoint(const QString &mountPoint)
{
    // Only the last component counts, so "/media/user/.snap" is hidden while "/media/.user/disk"
    // is not.
    return lastPathComponent(mountPoint).startsWith(QLatin1Char('.'));
}

}  // namespace

IndexScope::Probes IndexScope::systemProbes()
{
    return {
        [] { return QDir::homePath(); },
        [] { return readMountTable(); },
        [](const MountEntry &entry) { return isInternalBlockDevice(entry.major, entry.minor); },
        [](const QString &volumePath) { return isBackupVolume(volumePath); },
    };
}

IndexScope::IndexScope(Probes probes)
    : m_probes(std::move(probes))
{ }

IndexScope::Roots IndexScope::roots()
{
    const QString home = m_probes.homeFolder();
    QList<VolumeEntry> volumes;
    QStringList excluded;
    // A mount point listed twice (one mount stacked over another) is one
    // volume, the first one listed.
    QSet<QString> seen;
    for (const MountEntry &mount : m_probes.mountTable()) {
        const QString path = standardizedPath(mount.mountPoint);
        // A mount point is marked seen only after it passes the local and visible tests, so a
        // non-local mount listed first at a point does not shut out a local one listed later
        // there.
        if (mountKindOfType(mount.fileSystemType) != MountKind::local
            || isHiddenMountPoint(mount.mountPoint) || seen.contains(path))
            continue;
        seen.insert(path);
        volumes.append({mount.mountPoint, m_probes.isInternal(mount)});
        // The cache is keyed by the standardized path, the same key forgetBackupVerdict removes.
        if (isUnderVolumeFolder(path) && cachedBackupVerdict(path))
            excluded.append(path);
    }
    if (!excluded.isEmpty()) {
        // Sorted so the log line is the same whatever order the mount table lists the volumes in.
        std::sort(excluded.begin(), excluded.end(),
                  [](const QString &a, const QString &b) { return compareScalarValues(a, b) < 0; });
        ML_LOG(LogCategory::index,
               QStringLiteral("backup-volume excluded=") + quotedPathList(excluded),
               LogLevel::info);
    }
    return partitionRoots(home, volumes, QSet<QString>(excluded.cbegin(), excluded.cend()));
}

IndexScope::Roots IndexScope::partitionRoots(const QString &home, const QList<VolumeEntry> &volumes,
                                             const QSet<QString> &excludedBackups)
{
    Roots roots;
    QSet<QString> seenEager;
    QSet<QString> seenDeferred;
    // Home goes in first, so it is always the first eager root. Eager and deferred keep separate
    // seen sets, so one path can appear in both lists.
    appendUnique(home, seenEager, roots.eager);
    for (const QString &folder : protectedSubdirectories(home))
        appendUnique(folder, seenDeferred, roots.deferred);
    for (const VolumeEntry &volume : volumes) {
        const QString path = standardizedPath(volume.url);
        if (!isUnderVolumeFolder(path) || excludedBackups.contains(path))
            continue;
        // Comparing the optional with true is true only when it holds true; an unknown answer and
        // false both go to the deferred list.
        if (volume.isInternal == true)
            appendUnique(volume.url, seenEager, roots.eager);
        else
            appendUnique(volume.url, seenDeferred, roots.deferred);
    }
    return roots;
}

QStringList IndexScope::protectedSubdirectories(const QString &home)
{
    QStringList folders;
    for (const char *name : {"Desktop", "Documents", "Downloads"})
        folders.append(appendingPathComponent(home, QLatin1String(name)));
    return folders;
}

bool IndexScope::isIndexableVolume(const QString &path, const QList<MountEntry> &table)
{
    // The file system holding the path is the last mounted at the deepest
    // mount point above it (later lines of the table stack over earlier ones).
    const QString standardized = standardizedPath(path);
    const MountEntry *holder = nullptr;
    for (const MountEntry &entry : table) {
        const QString mountPoint = standardizedPath(entry.mountPoint);
        const bool above = isPathUnder(standardized, mountPoint, PathComparison::exact);
        // The longest mount point wins, and `>=` lets a later entry at the same point replace an
        // earlier one. For example, with "/mnt" then "/mnt/a" in the table, "/mnt/a/x" is held by
        // "/mnt/a".
        if (above && (!holder || mountPoint.size() >= standardizedPath(holder->mountPoint).size()))
            holder = &entry;
    }
    // A path under no listed mount point has no holder and is not indexable.
    return holder && mountKindOfType(holder->fileSystemType) == MountKind::local;
}

bool IndexScope::isUnderVolumeFolder(const QString &standardizedPath)
{
    for (const char *folder : {"/media", "/run/media", "/mnt"}) {
        const QString volumeFolder = QLatin1String(folder);
        // The folder itself is excluded: "/mnt" gives false, "/mnt/disk" gives true.
        if (standardizedPath != volumeFolder
            && isPathUnder(standardizedPath, volumeFolder, PathComparison::exact))
            return true;
    }
    return false;
}

void IndexScope::appendUnique(const QString &path, QSet<QString> &seen, QStringList &list)
{
    const QString key = standardizedPath(path);
    if (seen.contains(key))
        return;
    seen.insert(key);
    list.append(path);
}

bool IndexScope::isBackupVerdict(bool manifestExists, const QStringList &attributeNames)
{
    if (manifestExists)
        return true;
    // Each name is tested as it stands and, when it has the "osx." prefix, again with that prefix
    // cut off.
    return std::any_of(attributeNames.cbegin(), attributeNames.cend(), [](const QString &name) {
        const QStringView view(name);
        return isBackupAttribute(view)
            || (view.startsWith(hfsPlusPrefix)
                && isBackupAttribute(view.mid(hfsPlusPrefix.size())));
    });
}

bool IndexScope::isBackupVolume(const QString &volumePath, const AttributeLister &list)
{
    const bool manifestExists = itemExists(appendingPathComponent(volumePath, manifestName));
    // Listed even when the manifest settles it, so each test costs the same.
    const QStringList names = extendedAttributeNames(QFile::encodeName(volumePath), list);
    return isBackupVerdict(manifestExists, names);
}

void IndexScope::forgetAllBackupVerdicts()
{
    std::lock_guard lock(m_lock);
    m_verdicts.clear();
}

void IndexScope::forgetBackupVerdict(const QString &volumePath)
{
    std::lock_guard lock(m_lock);
    m_verdicts.remove(standardizedPath(volumePath));
}

bool IndexScope::cachedBackupVerdict(const QString &volumePath)
{
    {
        std::lock_guard lock(m_lock);
        // Looked up by the path exactly as given; roots() passes the standardized path.
        const auto found = m_verdicts.constFind(volumePath);
        if (found != m_verdicts.cend())
            return *found;
    }
    // Probed outside the lock: two callers may both probe one volume, and
    // the later verdict stays.
    const bool verdict = m_probes.isBackupVolume(volumePath);
    std::lock_guard lock(m_lock);
    // insert overwrites, so when two callers race, the later verdict replaces the earlier one.
    m_verdicts.insert(volumePath, verdict);
    return verdict;
}
