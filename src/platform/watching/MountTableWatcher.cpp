#include "platform/watching/MountTableWatcher.h"

#include <QSet>
#include <QSocketNotifier>

namespace {

// The entries of `entries` that `others` does not hold, each match used once
// (the same file system may be mounted at one place twice, stacked).
QList<MountEntry> missingFrom(const QList<MountEntry> &entries, QList<MountEntry> others)
{
    QList<MountEntry> missing;
    for (const MountEntry &entry : entries) {
        const qsizetype at = others.indexOf(entry);
        if (at < 0)
            missing.append(entry);
        else
            others.removeAt(at);
    }
    return missing;
}

QStringList mountPointsOf(const QList<MountEntry> &entries)
{
    QStringList points;
    QSet<QString> seen;
    for (const MountEntry &entry : entries) {
        if (!seen.contains(entry.mountPoint)) {
            seen.insert(entry.mountPoint);
            points.append(entry.mountPoint);
        }
    }
    return points;
}

}  // namespace

MountTableChanges mountTableChanges(const QList<MountEntry> &before, const QList<MountEntry> &after)
{
    return {mountPointsOf(missingFrom(before, after)), mountPointsOf(missingFrom(after, before))};
}

MountTableWatcher::MountTableWatcher(QObject *parent)
    : VolumeEvents(parent)
    , m_file(QStringLiteral("/proc/self/mountinfo"))
{
    // Without the file there is nothing to follow; the watcher stays silent.
    if (!m_file.open(QIODevice::ReadOnly))
        return;
    m_table = readTable();
    m_notifier = new QSocketNotifier(m_file.handle(), QSocketNotifier::Exception, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &MountTableWatcher::tableChanged);
}

MountTableWatcher::~MountTableWatcher()
{
    // Before the file closes: the notifier must not outlive its descriptor.
    delete m_notifier;
}

QList<MountEntry> MountTableWatcher::readTable()
{
    // A proc file reads as empty-sized; readAll() reads on to its end.
    m_file.seek(0);
    return parseMountInfo(m_file.readAll());
}

void MountTableWatcher::tableChanged()
{
    QList<MountEntry> table = readTable();
    const MountTableChanges changes = mountTableChanges(m_table, table);
    m_table = std::move(table);
    for (const QString &point : changes.unmounted)
        Q_EMIT volumeUnmounted(point);
    for (const QString &point : changes.mounted)
        Q_EMIT volumeMounted(point);
}
