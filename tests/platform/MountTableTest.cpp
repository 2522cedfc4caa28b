/*
 * Tests the reading of mount tables in the kernel's mountinfo format and the decisions built on
 * them. parseMountInfo turns text into MountEntry values (device numbers, root, mount point, type,
 * source), decoding octal escapes and dropping malformed lines. mountKindOfType sorts a type into
 * a MountKind, and MountKinds answers by device number. MountCrossing takes a callable that yields
 * a fresh table, so tests can count reads and change the table between them. isInternalBlockDevice
 * is checked against a fake sysfs tree.
 */
#include "platform/watching/MountTable.h"

#include "support/TempTree.h"

#include <QFile>

#include <gtest/gtest.h>

#include <sys/sysmacros.h>

namespace {

// Captured from a container host (no optional fields between the options
// and "-"), with a tmpfs mounted as "my vol" in a private namespace.
const QByteArray containerSample
    = "21 27 0:20 / /proc rw,relatime - proc proc rw\n"
      "22 27 0:21 / /sys rw,relatime - sysfs sysfs rw\n"
      "23 27 0:6 / /dev rw,relatime - devtmpfs devtmpfs "
      "rw,size=12333436k,nr_inodes=3083359,mode=755\n"
      "25 23 0:23 / /dev/shm rw,relatime - tmpfs tmpfs rw,size=24682152k\n"
      "27 1 254:0 / / rw,relatime - ext4 /dev/vda "
      "rw,discard,no_prefetch_block_bitmaps\n"
      "32 31 0:29 / /sys/fs/cgroup/cpu rw,relatime - cgroup cgroup rw,cpu\n"
      "68 46 0:41 / /tmp/nsx/s rw,relatime - tmpfs my\\040vol rw\n";

// A desktop: optional propagation fields, a USB stick with a space in its
// label, a gvfs FUSE mount, an NFS share and a bind mount.
const QByteArray desktopSample
    = "29 1 259:2 / / rw,relatime shared:1 - ext4 /dev/nvme0n1p2 rw,errors=remount-ro\n"
      "1034 29 8:17 / /media/alice/USB\\040STICK rw,nosuid,nodev,relatime shared:571 master:3 - "
      "vfat /dev/sdb1 rw,fmask=0022,dmask=0022,codepage=437,utf8,errors=remount-ro\n"
      "1100 29 0:64 / /run/user/1000/gvfs rw,nosuid,nodev,relatime shared:600 - fuse.gvfsd-fuse "
      "gvfsd-fuse rw,user_id=1000,group_id=1000\n"
      "1200 29 0:70 / /mnt/nas rw,relatime shared:620 - nfs4 nas:/export rw,vers=4.2\n"
      "1300 29 259:2 /home/alice/data /srv/data rw,relatime shared:1 - ext4 /dev/nvme0n1p2 rw\n"
      "1400 29 8:33 / /media/alice/back\\134slash\\011tab rw shared:700 - exfat /dev/sdc1 rw\n";

TEST(MountInfo, ParsesACapturedContainerTable)
{
    const QList<MountEntry> entries = parseMountInfo(containerSample);
    ASSERT_EQ(entries.size(), 7);
    // The first three fields become major 0 and minor 20, followed by root, mount point, type and
    // source; the mount ID and parent ID are not kept.
    EXPECT_EQ(entries.at(0), (MountEntry {0, 20, "/", "/proc", "proc", "proc"}));
    EXPECT_EQ(entries.at(4), (MountEntry {254, 0, "/", "/", "ext4", "/dev/vda"}));
    EXPECT_EQ(entries.at(6).source, "my vol");
    // device() combines major and minor as makedev does.
    EXPECT_EQ(entries.at(6).device(), makedev(0, 41));
}

TEST(MountInfo, SkipsOptionalFieldsAndDecodesEscapes)
{
    // Propagation fields such as "shared:571 master:3" between the options and "-" are skipped.
    const QList<MountEntry> entries = parseMountInfo(desktopSample);
    ASSERT_EQ(entries.size(), 6);
    EXPECT_EQ(entries.at(1),
              (MountEntry {8, 17, "/", "/media/alice/USB STICK", "vfat", "/dev/sdb1"}));
    EXPECT_EQ(entries.at(2).fileSystemType, "fuse.gvfsd-fuse");
    EXPECT_EQ(entries.at(4).root, "/home/alice/data");
    // Octal escapes decode to their characters: \134 to a backslash and \011 to a tab.
    EXPECT_EQ(entries.at(5).mountPoint, "/media/alice/back\\slash\ttab");
}

TEST(MountInfo, SkipsMalformedLines)
{
    const QByteArray text = "garbage\n"
                            "1 2 x:y / /a rw - ext4 /dev/a rw\n"  // no device numbers
                            "1 2 8:1 / /b rw ext4 /dev/b rw\n"  // no separator
                            "1 2 8:1 / /c rw -\n"  // nothing after the separator
                            "\n"
                            "1 2 8:1 / /d rw - ext4 /dev/d rw\n";
    // Each malformed line is dropped and parsing continues, so only the /d line yields an entry.
    const QList<MountEntry> entries = parseMountInfo(text);
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries.at(0).mountPoint, "/d");
}

TEST(MountInfo, ReadsThisProcessTableWithTheRootInIt)
{
    // Reads this process's live table, so only the presence of a "/" mount is checked.
    const QList<MountEntry> entries = readMountTable();
    EXPECT_TRUE(std::any_of(entries.cbegin(), entries.cend(),
                            [](const MountEntry &e) { return e.mountPoint == "/"; }));
}

struct KindCase {
    const char *type;
    MountKind kind;
};

class MountKindOfType : public testing::TestWithParam<KindCase> { };

TEST_P(MountKindOfType, DecidesWhetherAWalkMayEnter)
{
    EXPECT_EQ(mountKindOfType(GetParam().type), GetParam().kind);
}

// An unknown type such as someNewDiskFs counts as local. Any "fuse." type counts as fuse, while
// fuseblk counts as local and overlay as pseudo.
INSTANTIATE_TEST_SUITE_P(
    Types, MountKindOfType,
    testing::Values(
        KindCase {"ext4", MountKind::local}, KindCase {"btrfs", MountKind::local},
        KindCase {"vfat", MountKind::local}, KindCase {"tmpfs", MountKind::local},
        KindCase {"fuseblk", MountKind::local}, KindCase {"someNewDiskFs", MountKind::local},
        KindCase {"nfs4", MountKind::network}, KindCase {"cifs", MountKind::network},
        KindCase {"fuse", MountKind::fuse}, KindCase {"fuse.sshfs", MountKind::fuse},
        KindCase {"proc", MountKind::pseudo}, KindCase {"sysfs", MountKind::pseudo},
        KindCase {"devtmpfs", MountKind::pseudo}, KindCase {"cgroup2", MountKind::pseudo},
        KindCase {"debugfs", MountKind::pseudo}, KindCase {"overlay", MountKind::pseudo}),
    [](const auto &info) {
        // Test names allow only letters, digits and underscores, so "fuse.sshfs" becomes
        // "fuse_sshfs".
        std::string name = info.param.type;
        std::replace(name.begin(), name.end(), '.', '_');
        return name;
    });

TEST(MountKinds, LooksUpByDeviceAndKnowsNothingElse)
{
    const MountKinds kinds(parseMountInfo(desktopSample));
    EXPECT_EQ(kinds.kindOf(makedev(0, 70)), MountKind::network);
    EXPECT_EQ(kinds.kindOf(makedev(8, 17)), MountKind::local);
    // A device that no entry lists gives nullopt rather than a guessed kind.
    EXPECT_EQ(kinds.kindOf(makedev(0, 99)), std::nullopt);
}

TEST(MountCrossing, EntersLocalFileSystemsAndDevicesNoTableLists)
{
    int reads = 0;
    // The counter records how often the table is read.
    MountCrossing crossing([&] {
        ++reads;
        return parseMountInfo(desktopSample);
    });
    EXPECT_TRUE(crossing.mayEnter(makedev(8, 17)));  // vfat stick
    EXPECT_FALSE(crossing.mayEnter(makedev(0, 70)));  // NFS
    EXPECT_FALSE(crossing.mayEnter(makedev(0, 64)));  // FUSE
    // The three listed devices are all answered from a single read.
    EXPECT_EQ(reads, 1);
    // Not listed: read again once, then taken for a subvolume of the disk above.
    EXPECT_TRUE(crossing.mayEnter(makedev(0, 99)));
    EXPECT_TRUE(crossing.mayEnter(makedev(0, 99)));
    EXPECT_EQ(reads, 2);
}

TEST(MountCrossing, ReadsTheTableAgainForAMountNewerThanIt)
{
    QByteArray table = desktopSample;
    // Captures table by reference, so a later read sees the appended line.
    MountCrossing crossing([&] { return parseMountInfo(table); });
    table += "1500 29 0:80 / /media/alice/proc rw - proc proc rw\n";
    // Whichever read came first, the lookup of 0:80 finds the new proc mount and refuses it.
    EXPECT_FALSE(crossing.mayEnter(makedev(0, 80)));
}

// A fake sysfs: dev/block/M:m links into devices/ as the kernel lays it out.
class InternalBlockDevice : public testing::Test {
protected:
    void addDevice(const QString &link, const QString &device, const char *removable,
                   bool isPartition = false)
    {
        // For a partition, removable is read from the disk, its parent folder.
        const QString disk = isPartition ? device.section('/', 0, -2) : device;
        tree.addFile(disk + "/removable", removable);
        if (isPartition)
            tree.addFile(device + "/partition", "1");
        tree.addFolder("dev/block");
        // Links dev/block/M:m to the device folder, as sysfs does.
        ASSERT_TRUE(QFile::link(tree.path(device), tree.path("dev/block/" + link)));
    }

    TempTree tree;
};

TEST_F(InternalBlockDevice, TellsFixedFromRemovableDisks)
{
    addDevice("254:0", "devices/pci0000:00/virtio1/block/vda", "0");
    addDevice("8:17", "devices/pci0000:00/ata1/block/sdb/sdb1", "1", /*isPartition=*/true);
    addDevice("8:1", "devices/pci0000:00/ata2/block/sda/sda1", "0", /*isPartition=*/true);
    addDevice("8:33", "devices/pci0000:00/usb2/2-1/block/sdc/sdc1", "0", /*isPartition=*/true);
    // An unreadable removable value gives no answer.
    addDevice("7:0", "devices/virtual/block/loop0", "?");
    const QString sys = tree.root();
    EXPECT_EQ(isInternalBlockDevice(254, 0, sys), true);
    EXPECT_EQ(isInternalBlockDevice(8, 17, sys), false);  // the disk says removable
    EXPECT_EQ(isInternalBlockDevice(8, 1, sys), true);
    // Under a usb folder the disk counts as removable, although its flag says 0.
    EXPECT_EQ(isInternalBlockDevice(8, 33, sys), false);  // on USB, whatever it says
    EXPECT_EQ(isInternalBlockDevice(7, 0, sys), std::nullopt);
    EXPECT_EQ(isInternalBlockDevice(9, 9, sys), std::nullopt);  // unknown device
    // 0:41 has no dev/block link, so there is nothing to decide.
    EXPECT_EQ(isInternalBlockDevice(0, 41, sys), std::nullopt);  // no block device
}

}  // namespace
