/*
 * Checks how the mount-table diff names mount points that went away or appeared, and checks that
 * the watcher reports a real mount and unmount. The diff cases compare two lists of entries, and
 * the expected changes list the vanished points first and the new points second. The real-mount
 * test runs twice. The outer copy creates an empty folder and reruns the inner test inside a
 * private mount namespace, handing it that folder as its argument. The inner copy skips itself
 * anywhere else, mounts a tmpfs on the folder, and waits for each signal in turn.
 */
#include "platform/watching/MountTableWatcher.h"

#include "support/LabeledRow.h"
#include "support/MountNamespace.h"
#include "support/TempTree.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Only the mount point, minor number and type vary between the entries built here. The type is
// repeated in the last field, where rootFs carries its device.
MountEntry mountAt(const QString &point, unsigned minor, const QString &type = "tmpfs")
{
    return {0, minor, "/", point, type, type};
}

struct ChangesCase : LabeledRow {
    QList<MountEntry> before;
    QList<MountEntry> after;
    // The first list holds points that are no longer mounted as before, and the second holds
    // points that are newly mounted.
    MountTableChanges changes;
};

class MountTableDiff : public testing::TestWithParam<ChangesCase> { };

TEST_P(MountTableDiff, NamesTheMountPointsThatChanged)
{
    // The comparison covers the whole value, so the order inside each list matters as well as its
    // contents.
    EXPECT_EQ(mountTableChanges(GetParam().before, GetParam().after), GetParam().changes);
}

const MountEntry rootFs {254, 0, "/", "/", "ext4", "/dev/vda"};

// The rows show how the diff matches entries. The same point with another minor counts as one
// unmount and one mount. A duplicate entry stacked on top counts once, so duplicates are counted
// rather than merged. Both lists follow the order of the new or old table, not sorted order, which
// is why b comes before a.
INSTANTIATE_TEST_SUITE_P(
    Tables, MountTableDiff,
    testing::Values(
        ChangesCase {"Nothing", {rootFs}, {rootFs}, {}},
        ChangesCase {
            "Mounted", {rootFs}, {rootFs, mountAt("/media/u/stick", 50)}, {{}, {"/media/u/stick"}}},
        ChangesCase {"Unmounted", {rootFs, mountAt("/mnt/a", 50)}, {rootFs}, {{"/mnt/a"}, {}}},
        ChangesCase {"Swapped",
                     {rootFs, mountAt("/mnt/a", 50)},
                     {rootFs, mountAt("/mnt/a", 51)},
                     {{"/mnt/a"}, {"/mnt/a"}}},
        ChangesCase {"StackedOnTopOnce",
                     {rootFs, mountAt("/mnt/a", 50)},
                     {rootFs, mountAt("/mnt/a", 50), mountAt("/mnt/a", 50)},
                     {{}, {"/mnt/a"}}},
        ChangesCase {"OneOfTwoStackedGone",
                     {rootFs, mountAt("/mnt/a", 50), mountAt("/mnt/a", 50)},
                     {rootFs, mountAt("/mnt/a", 50)},
                     {{"/mnt/a"}, {}}},
        ChangesCase {"ManyAtOnceInTableOrder",
                     {rootFs, mountAt("/mnt/x", 40), mountAt("/mnt/y", 41)},
                     {rootFs, mountAt("/mnt/b", 61), mountAt("/mnt/a", 60)},
                     {{"/mnt/x", "/mnt/y"}, {"/mnt/b", "/mnt/a"}}}),
    rowName);

// In a private mount namespace the test mounts and unmounts a tmpfs itself.
TEST(MountTableWatcherOnRealMounts, ReportsATmpfsMountedAndUnmounted)
{
    // The folder "vol" becomes the mount point that the inner test receives.
    TempTree tree {{"vol/", ""}};
    // Only tests matching this filter run in the namespace, so the inner test never runs its
    // mounts on the real system.
    expectPassesInMountNamespace(":", {tree.path("vol")}, "MountTableWatcherInNamespace.*");
}

TEST(MountTableWatcherInNamespace, ReportsATmpfsMountedAndUnmounted)
{
    if (!insideMountNamespace())
        GTEST_SKIP() << "runs inside MountTableWatcherOnRealMounts";
    // This reads back the folder path that the outer test passed in.
    const QString point = mountNamespaceArguments().value(0);
    MountTableWatcher watcher;
    // The spies are attached before the mount so that no early signal is missed.
    QSignalSpy mounted(&watcher, &VolumeEvents::volumeMounted);
    QSignalSpy unmounted(&watcher, &VolumeEvents::volumeUnmounted);

    ASSERT_EQ(QProcess::execute("mount", {"-t", "tmpfs", "vol", point}), 0);
    // Waits on the event loop for the signal, up to a generous deadline.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !mounted.isEmpty(); }, 10'000));
    EXPECT_EQ(mounted.value(0).value(0).toString(), point);
    // A mount alone must not be reported as an unmount.
    EXPECT_TRUE(unmounted.isEmpty());

    ASSERT_EQ(QProcess::execute("umount", {point}), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !unmounted.isEmpty(); }, 10'000));
    EXPECT_EQ(unmounted.value(0).value(0).toString(), point);
    // The unmount must not also produce a second mount signal.
    EXPECT_EQ(mounted.size(), 1);
}

}  // namespace
