// What the start-up sweep costs after a replacing copy of many items was cut
// off: every replaced name is still taken (the new item or the old one), so
// each may have an orphan record in the Trash, and the Trash holds many
// records of its own. Prints `name<TAB>value` lines:
//   sweep_replacing_items_ms   settling the cut-off operation's record
//   sweep_items                items in the record
//   sweep_trash_records        records already in the Trash
//
//   sweep_bench --items=N --trash=N   (default: 5000, 5000)
//
// The smoke pass (SmokeRun.h) settles 200 items beside 200 records.

#include "model/basics/Clock.h"
#include "platform/files/LinuxFileOps.h"
#include "platform/files/LinuxTrash.h"
#include "services/files/JournalSweep.h"

#include "SmokeRun.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

int option(const QStringList &arguments, const QString &name, int fallback)
{
    for (const QString &argument : arguments) {
        if (argument.startsWith("--" + name + "="))
            return argument.section('=', 1).toInt();
    }
    return fallback;
}

bool write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    const int items = option(arguments, "items", workload(5000, 200));
    const int trashed = option(arguments, "trash", workload(5000, 200));

    QTemporaryDir root;
    if (!root.isValid())
        return 1;
    // The home trash, in the temporary folder and on its device.
    qputenv("XDG_DATA_HOME", QFile::encodeName(root.filePath("data")));
    const QString trash = root.filePath("data/Trash");
    QDir().mkpath(trash + "/files");
    QDir().mkpath(trash + "/info");
    for (int index = 0; index < trashed; ++index) {
        const QString name = QString("old-%1.txt").arg(index);
        if (!write(trash + "/files/" + name, "x")
            || !write(trash + "/info/" + name + ".trashinfo",
                      "[Trash Info]\nPath=" + QFile::encodeName(root.filePath("elsewhere/" + name))
                          + "\nDeletionDate=2026-01-02T03:04:05\n"))
            return 1;
    }

    OperationJournalRecord record;
    record.kind = JournalKind::copy;
    record.started = QDateTime::currentDateTimeUtc();
    QDir().mkpath(root.filePath("dest"));
    for (int index = 0; index < items; ++index) {
        const QString name = QString("item-%1.txt").arg(index);
        const QString destination = root.filePath("dest/" + name);
        if (!write(destination, "new"))
            return 1;
        record.items.append({root.filePath("source/" + name),
                             destination,
                             root.filePath("dest/." + name + ".tmp"),
                             {},
                             {},
                             true});
    }

    SystemClock clock;
    LinuxTrash linuxTrash;
    LinuxFileOps ops {linuxTrash};
    QElapsedTimer timer;
    timer.start();
    JournalSweep(ops, linuxTrash, QString(), QString(), clock).settle(record);
    std::printf("sweep_replacing_items_ms\t%.1f\n", double(timer.nsecsElapsed()) / 1e6);
    std::printf("sweep_items\t%d\n", items);
    std::printf("sweep_trash_records\t%d\n", trashed);
    return 0;
}
