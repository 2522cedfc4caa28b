#pragma once

#include "platform/watching/MountTable.h"
#include "platform/watching/VolumeEvents.h"

#include <QFile>
#include <QList>
#include <QStringList>

class QSocketNotifier;

// What changed between two readings of the mount table: the mount points
// that lost a file system and those that gained one, each once, in table
// order. A mount point whose file system was swapped for another is in both.
struct MountTableChanges {
    QStringList unmounted;
    QStringList mounted;

    friend bool operator==(const MountTableChanges &, const MountTableChanges &) = default;
};

MountTableChanges mountTableChanges(const QList<MountEntry> &before,
                                    const QList<MountEntry> &after);

// VolumeEvents from the mount table: the kernel marks /proc/self/mountinfo
// (poll: POLLPRI and POLLERR) whenever a file system is mounted or unmounted
// in the program's mount namespace; the table is then read again and
// compared with the last reading. Every mount point is reported, whatever
// its file system or place: which of them are volumes is the listener's
// decision. Unmounts are emitted before mounts.
class MountTableWatcher final : public VolumeEvents {
    Q_OBJECT
public:
    explicit MountTableWatcher(QObject *parent = nullptr);
    ~MountTableWatcher() override;

private:
    QList<MountEntry> readTable();
    void tableChanged();

    QFile m_file;
    QSocketNotifier *m_notifier = nullptr;
    QList<MountEntry> m_table;
};
