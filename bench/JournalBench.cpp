// What recording an operation in the journal costs when it starts right
// after a big write (a copy just done, a download): the file system still
// holds that data unwritten, and a flush that commits the file system's
// journal waits for it. Prints `name<TAB>value` lines, medians in
// milliseconds:
//   record_in_place_ms   a journal whose file was made ahead (as the program
//                        does at start): the record rewritten in place
//   record_new_file_ms   a journal with no file yet: the file made and
//                        flushed with its folder, as every operation did
//                        when each made a file of its own
//
//   journal_bench --dir=DIR --mib=N --runs=N   (default: temporary folder, 512, 7)
//
// The smoke pass (SmokeRun.h) writes 16 MiB, three runs.

#include "model/basics/UuidSource.h"
#include "services/files/FileOperationJournal.h"

#include "SmokeRun.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr qint64 kMiB = 1 << 20;

bool writeUnflushed(const QString &path, qint64 mib)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray chunk(int(kMiB), 'x');
    for (qint64 i = 0; i < mib; ++i) {
        if (file.write(chunk) != chunk.size())
            return false;
    }
    return true;
}

OperationJournalRecord aCopy(const QString &folder)
{
    OperationJournalRecord record;
    record.started = QDateTime::currentDateTimeUtc();
    for (const char *name : {"report.pdf", "photos", "notes.txt"}) {
        const QString source = folder + "/source/" + name;
        record.items.append(
            {source, folder + "/ours/" + name,
             folder + "/ours/." + name + ".E621E1F8-C36C-495A-93FC-0C247A3E6E5F.tmp"});
    }
    return record;
}

double millisecondsOf(FileOperationJournal &journal, const OperationJournalRecord &record)
{
    QElapsedTimer clock;
    clock.start();
    journal.begin(record);  // and ended at once
    return double(clock.nsecsElapsed()) / 1e6;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values[values.size() / 2];
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QString dir = QDir::tempPath();
    qint64 mib = workload<qint64>(512, 16);
    int runs = workload(7, 3);
    for (const QString &argument : app.arguments().mid(1)) {
        if (argument.startsWith("--dir="))
            dir = argument.mid(6);
        else if (argument.startsWith("--mib="))
            mib = argument.mid(6).toLongLong();
        else if (argument.startsWith("--runs="))
            runs = argument.mid(7).toInt();
    }
    QTemporaryDir work(dir + "/journal-bench-XXXXXX");
    if (!work.isValid())
        return 2;
    RandomUuidSource uuids;
    const OperationJournalRecord record = aCopy(work.path());
    FileOperationJournal prepared(work.path() + "/state", uuids);
    prepared.prepare();

    std::vector<double> inPlace;
    std::vector<double> newFile;
    const QString data = work.path() + "/data";
    for (int run = 0; run < runs; ++run) {
        // Alternated, so neither always follows the other's leftovers.
        for (int turn = 0; turn < 2; ++turn) {
            if (!writeUnflushed(data, mib)) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(data));
                return 2;
            }
            if ((run + turn) % 2 == 0) {
                inPlace.push_back(millisecondsOf(prepared, record));
            } else {
                FileOperationJournal fresh(work.path() + "/state", uuids);
                newFile.push_back(millisecondsOf(fresh, record));
            }
            QFile::remove(data);
        }
    }
    std::printf("record_in_place_ms\t%.3f\n", median(inPlace));
    std::printf("record_new_file_ms\t%.3f\n", median(newFile));
    return 0;
}
