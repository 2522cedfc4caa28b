/*
 * Tests IndexScope, which chooses the roots a crawl starts from. Home is an eager root with its
 * protected folders deferred. Mounts under the volume folders become eager or deferred roots by
 * their internal flag. Network, FUSE, kernel, hidden and backup volumes are left out. All machine
 * facts come through injected probes, so FakeMachine can script mounts, internal flags and backup
 * verdicts and record every backup probe. Further tests cover the static helpers on their own
 * (partitionRoots, isBackupVerdict, isBackupVolume, isIndexableVolume) and a run against real
 * tmpfs mounts in a private namespace.
 */
#include "search/crawl/IndexScope.h"

#include "search/database/PathListText.h"
#include "services/logging/Log.h"
#include "support/LabeledRow.h"
#include "support/MountNamespace.h"
#include "support/RecordingSystemLog.h"
#include "support/TempTree.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Only the mount point and file system type vary between rows; the device numbers, root and source
// are fixed.
MountEntry mount(const QString &point, const QString &type = "ext4")
{
    return {8, 1, "/", point, type, "/dev/sdx"};
}

// The machine as the scope sees it: a home folder, a mount table, which
// mounts are internal and which volumes are backups. Records every probe.
struct FakeMachine {
    QString home = "/home/alice";
    QList<MountEntry> mounts {mount("/")};
    QHash<QString, std::optional<bool>> internal;  // by mount point; missing = not reported
    QSet<QString> backups;
    QStringList probed;

    // Four callbacks in this order: home folder, mount table, internal flag by mount point, and
    // backup check. Only the backup check appends to probed, so tests can count how often and in
    // what order volumes were probed.
    IndexScope::Probes probes()
    {
        return {
            [this] { return home; },
            [this] { return mounts; },
            [this](const MountEntry &e) { return internal.value(e.mountPoint, std::nullopt); },
            [this](const QString &path) {
                probed.append(path);
                return backups.contains(path);
            },
        };
    }
};

const QStringList homeProtected {"/home/alice/Desktop", "/home/alice/Documents",
                                 "/home/alice/Downloads"};

// With the root mount alone there is no volume, so the backup check is never asked.
TEST(IndexScope, WithoutVolumesHomeIsEagerAndItsProtectedFoldersAreDeferred)
{
    FakeMachine machine;
    IndexScope scope(machine.probes());
    EXPECT_EQ(scope.roots(), (IndexScope::Roots {{"/home/alice"}, homeProtected}));
    EXPECT_TRUE(machine.probed.isEmpty());  // "/" is never a backup candidate
}

// Left out: "/" and "/srv/disk" lie outside the volume folders, "/media" is a volume folder
// itself, plus the NAS, sshfs, hidden and proc mounts. "/media/alice/USB/" repeats the USB stick,
// so the first entry's false flag decides. Internal true gives an eager root. False or unreported
// gives a deferred root.
TEST(IndexScope, OnlyLocalVisibleVolumesUnderTheVolumeFoldersBecomeRoots)
{
    FakeMachine machine;
    machine.mounts << mount("/media/alice/Internal") << mount("/media/alice/USB", "vfat")
                   << mount("/run/media/bob/Disk") << mount("/mnt/data") << mount("/srv/disk")
                   << mount("/media") << mount("/media/alice/NAS", "nfs4")
                   << mount("/media/alice/remote", "fuse.sshfs") << mount("/media/alice/.hidden")
                   << mount("/mnt/proc", "proc") << mount("/media/alice/USB/");  // listed twice
    // Flags are keyed by mount point exactly as listed, so the trailing-slash duplicate can carry
    // a different flag than its first listing.
    machine.internal = {{"/media/alice/Internal", true},
                        {"/media/alice/USB", false},
                        {"/mnt/data", true},
                        {"/srv/disk", true},
                        {"/media", true},
                        {"/media/alice/USB/", true}};
    IndexScope scope(machine.probes());
    const IndexScope::Roots roots = scope.roots();
    EXPECT_EQ(roots.eager, QStringList({"/home/alice", "/media/alice/Internal", "/mnt/data"}));
    EXPECT_EQ(roots.deferred,
              homeProtected + QStringList({"/media/alice/USB", "/run/media/bob/Disk"}));
}

// The mounts come unsorted, but the log line lists the excluded paths sorted. Three probes mean
// one per non-root mount.
TEST(IndexScope, BackupVolumesAreExcludedLoggedAndProbedOncePerCrawlStart)
{
    RecordingSystemLog log;
    LogDestinationOverride logOverride(log);
    FakeMachine machine;
    machine.mounts << mount("/media/b/TM2") << mount("/media/c/Stick") << mount("/media/a/TM1");
    machine.backups = {"/media/a/TM1", "/media/b/TM2"};
    IndexScope scope(machine.probes());
    const QString line = "backup-volume excluded=[\"/media/a/TM1\", \"/media/b/TM2\"]";

    EXPECT_EQ(scope.roots().deferred, homeProtected + QStringList {"/media/c/Stick"});
    EXPECT_EQ(log.messages("Index"), QStringList {line});
    ASSERT_EQ(log.entries().size(), 1);
    EXPECT_EQ(log.entries().front().type, SystemLogType::info);
    EXPECT_EQ(machine.probed.size(), 3);

    scope.roots();  // cached verdicts, logged again
    EXPECT_EQ(log.messages("Index"), QStringList({line, line}));
    EXPECT_EQ(log.entries().size(), 2);
    EXPECT_EQ(machine.probed.size(), 3);

    // The trailing slash is standardized away, so only the stick's verdict is dropped and only it
    // is probed again.
    scope.forgetBackupVerdict("/media/c/Stick/");
    scope.roots();
    EXPECT_EQ(machine.probed.mid(3), QStringList {"/media/c/Stick"});

    // After forgetting every verdict, all three volumes are probed again, in mount-table order.
    scope.forgetAllBackupVerdicts();
    scope.roots();
    EXPECT_EQ(machine.probed.mid(4),
              QStringList({"/media/b/TM2", "/media/c/Stick", "/media/a/TM1"}));
}

// With no backup volumes, no Index line is written at all.
TEST(IndexScope, NoLogLineWithoutBackups)
{
    RecordingSystemLog log;
    LogDestinationOverride logOverride(log);
    FakeMachine machine;
    machine.mounts << mount("/media/c/Stick");
    IndexScope(machine.probes()).roots();
    EXPECT_TRUE(log.entries().isEmpty());
}

// Duplicates are judged per list. "/media/x/" (false) stays deferred while "/media/x" (true) is
// eager. "/mnt/y/" is a duplicate of "/mnt/y" in the eager list and is dropped. "/mnt/y/inner" is
// kept as a separate root. An unknown flag defers "/mnt/z". "/mnt/gone" is in the excluded set, so
// it appears in neither list.
TEST(IndexScope, PartitionKeepsTheFirstOfEqualPathsInEachListSeparately)
{
    const QList<IndexScope::VolumeEntry> volumes {
        {"/media/x/", false},   {"/media/x", true},       {"/mnt/y", true},    {"/mnt/y/", true},
        {"/mnt/y/inner", true}, {"/mnt/z", std::nullopt}, {"/mnt/gone", false}};
    const IndexScope::Roots roots = IndexScope::partitionRoots("/home/u", volumes, {"/mnt/gone"});
    EXPECT_EQ(roots.eager, QStringList({"/home/u", "/media/x", "/mnt/y", "/mnt/y/inner"}));
    EXPECT_EQ(roots.deferred,
              QStringList({"/home/u/Desktop", "/home/u/Documents", "/home/u/Downloads", "/media/x/",
                           "/mnt/z"}));
}

struct VerdictCase : LabeledRow {
    bool manifest;
    QStringList names;
    bool backup;
};

class BackupVerdict : public testing::TestWithParam<VerdictCase> { };

TEST_P(BackupVerdict, FollowsTheManifestAndTheTimeMachineAttributes)
{
    EXPECT_EQ(IndexScope::isBackupVerdict(GetParam().manifest, GetParam().names),
              GetParam().backup);
}

// A manifest decides on its own. Otherwise a name counts only if it starts with
// "com.apple.backupd." including the dot, equals the structure-metadata name exactly, or carries
// the "osx." spelling. The "user." namespace does not count.
INSTANTIATE_TEST_SUITE_P(
    Volumes, BackupVerdict,
    testing::Values(
        VerdictCase {"nothing", false, {}, false},
        VerdictCase {"manifestWhateverTheAttributes", true, {"user.x"}, true},
        VerdictCase {"backupdPrefix", false, {"user.x", "com.apple.backupd.SnapshotType"}, true},
        VerdictCase {"backupdWithoutDot", false, {"com.apple.backupd"}, false},
        VerdictCase {
            "structureMetadata", false, {"com.apple.timemachine.private.structure.metadata"}, true},
        VerdictCase {"structureMetadataLonger",
                     false,
                     {"com.apple.timemachine.private.structure.metadataX"},
                     false},
        VerdictCase {"hfsPlusSpelling", false, {"osx.com.apple.backupd.VolumeUUID"}, true},
        VerdictCase {"otherNamespace", false, {"user.com.apple.backupd.x"}, false}),
    rowName);

// On real folders, a backup_manifest.plist file is enough, while a plain folder or a missing path
// is not a backup.
TEST(BackupVolume, ReadsTheManifestAndTheAttributesOfARealFolder)
{
    TempTree tree {{"tm/backup_manifest.plist", ""}, {"plain/", ""}, {"attributed/", ""}};
    EXPECT_TRUE(IndexScope::isBackupVolume(tree.path("tm")));
    EXPECT_FALSE(IndexScope::isBackupVolume(tree.path("plain")));
    EXPECT_FALSE(IndexScope::isBackupVolume(tree.path("missing")));
    // The size 32 takes the 31-character name plus its terminating zero byte, as a list of
    // attribute names is laid out.
    const QByteArray names("com.apple.backupd.SnapshotState", 32);
    // Follows the listxattr convention: with no buffer it returns the size needed, otherwise it
    // copies at most size bytes and returns the list's length.
    const AttributeLister lister = [&](const char *, char *buffer, size_t size) -> ssize_t {
        if (buffer)
            std::memcpy(buffer, names.constData(), std::min<size_t>(size, names.size()));
        return names.size();
    };
    EXPECT_TRUE(IndexScope::isBackupVolume(tree.path("attributed"), lister));
}

struct IndexableCase : LabeledRow {
    const char *path;
    bool indexable;
};

class IndexableVolume : public testing::TestWithParam<IndexableCase> { };

TEST_P(IndexableVolume, DependsOnTheFileSystemHoldingThePath)
{
    // The answer comes from the deepest mount holding the path, matched on whole path components,
    // and from the last entry listed for the same point.
    const QList<MountEntry> table {mount("/"),
                                   mount("/media/alice/USB", "vfat"),
                                   mount("/mnt/nas", "nfs4"),
                                   mount("/run/user/1000/gvfs", "fuse.gvfsd-fuse"),
                                   mount("/mnt/stack", "tmpfs"),
                                   mount("/mnt/stack", "cifs"),
                                   mount("/media/.hidden"),
                                   mount("/mnt/nas/local")};
    EXPECT_EQ(IndexScope::isIndexableVolume(GetParam().path, table), GetParam().indexable);
}

// "/mnt/nas/local" is a local mount inside a network mount and is indexable. "/mnt/nasty" only
// shares a prefix with "/mnt/nas". "/mnt/stack" is mounted first as tmpfs and then as cifs, so it
// is judged as cifs.
INSTANTIATE_TEST_SUITE_P(
    Paths, IndexableVolume,
    testing::Values(IndexableCase {"systemDisk", "/", true},
                    IndexableCase {"outsideVolumeFolders", "/srv", true},
                    IndexableCase {"usbStick", "/media/alice/USB", true},
                    IndexableCase {"insideUsbStick", "/media/alice/USB/photos/", true},
                    IndexableCase {"hidden", "/media/.hidden", true},
                    IndexableCase {"network", "/mnt/nas", false},
                    IndexableCase {"insideNetwork", "/mnt/nas/share", false},
                    IndexableCase {"localInsideNetwork", "/mnt/nas/local", true},
                    IndexableCase {"fuse", "/run/user/1000/gvfs", false},
                    IndexableCase {"lastMountOnAPointWins", "/mnt/stack", false},
                    IndexableCase {"samePrefixOtherFolder", "/mnt/nasty", true}),
    rowName);

// In a private mount namespace: tmpfs volumes under /mnt stand in for a USB
// stick and a Time Machine disk, and a kernel file system sits beside them.
TEST(IndexScopeOnRealMounts, FindsARemovableVolumeAndLeavesOutBackupsAndKernelViews)
{
    // The shell lines build the mounts inside a private mount namespace; the IndexScopeInNamespace
    // tests then run there against them.
    expectPassesInMountNamespace("mount -t tmpfs scope /mnt\n"
                                 "mkdir /mnt/usb /mnt/tm /mnt/kernel\n"
                                 "mount -t tmpfs usb /mnt/usb\n"
                                 "mount -t tmpfs tm /mnt/tm\n"
                                 ": > /mnt/tm/backup_manifest.plist\n"
                                 "mount --rbind /proc /mnt/kernel",
                                 {}, "IndexScopeInNamespace.*");
}

// Uses the real probes with no fakes, so the answers come from the namespace's actual mount table
// and files.
TEST(IndexScopeInNamespace, RootsOfTheMountedVolumes)
{
    if (!insideMountNamespace())
        GTEST_SKIP() << "runs inside IndexScopeOnRealMounts";
    RecordingSystemLog log;
    LogDestinationOverride logOverride(log);
    IndexScope scope;
    const IndexScope::Roots roots = scope.roots();
    EXPECT_TRUE(roots.deferred.contains("/mnt/usb"));  // tmpfs reports no internal flag
    // The tm volume is left out as a backup, the proc bind as a kernel view, and "/mnt" as the
    // volume folder itself.
    for (const char *left : {"/mnt/tm", "/mnt/kernel", "/mnt"}) {
        EXPECT_FALSE(roots.deferred.contains(left)) << left;
        EXPECT_FALSE(roots.eager.contains(left)) << left;
    }
    EXPECT_TRUE(log.messages("Index").contains("backup-volume excluded=[\"/mnt/tm\"]"));
    // This check looks only at the file system, so the backup volume on tmpfs still counts as
    // indexable while the proc view does not.
    EXPECT_TRUE(IndexScope::isIndexableVolume("/mnt/usb"));
    EXPECT_TRUE(IndexScope::isIndexableVolume("/mnt/tm"));
    EXPECT_FALSE(IndexScope::isIndexableVolume("/mnt/kernel"));
}

TEST(QuotedPathList, EscapesWhatWouldBreakTheList)
{
    EXPECT_EQ(quotedPathList({}), "[]");
    EXPECT_EQ(quotedPathList({"/a", "/b c"}), "[\"/a\", \"/b c\"]");
    EXPECT_EQ(quotedPathList({"/say \"hi\"", "/back\\slash", "/line\nbreak"}),
              "[\"/say \\\"hi\\\"\", \"/back\\\\slash\", \"/line\\u000abreak\"]");
}

}  // namespace
