// A kill -9 campaign against transfers that replace what stands in their way.
//
// Each run builds a few hundred items (small files, folders, and a few files
// large enough that a kill lands in their copy) whose names mostly stand in
// the destination folder already. A process of its own copies or moves them
// there through the file-system service, replacing those, and is killed with
// SIGKILL at a random moment; the sweep the program runs at start-up then
// settles what it left, and the run checks that:
//  - every destination holds its new item whole or its old item back, and a
//    moved item lives in exactly one place (all compared by SHA-256);
//  - the Trash holds exactly the old items of the destinations that now hold
//    the new one, each whole and with its record, and nothing else;
//  - `trash-list` (trash-cli) lists exactly the items in the Trash folder;
//  - no temporary name and no journal is left, and the sweep reported
//    nothing it could not settle.
// HOME and the XDG folders point into a temporary folder, so the user's own
// Trash is never touched. Moves alternate between one file system and two
// (sources on /dev/shm), so moves that copy are killed too. With --zones the
// operations run in UTC and every other sweep in a zone 14 hours east or 11
// hours west of it (a Trash record's date is local time without a zone).
// With --by-hand the user, between the kill and the next start, sends a few
// destinations the operation never reached to the Trash with trash-put,
// among them the one it noted it was about to send there when it was killed
// (trashed by hand once the moment of that note is past the time the Trash
// may take to date its own record): they must stay there, and their names
// empty, and the sweep's notice must say that one is in the Trash.
//
//   cmake --build build --parallel 3 --target ml_replace_kill_campaign
//   build/tests/ml_replace_kill_campaign --runs 120 --items 300 --seed 1 [--zones] [--by-hand]
//
// Prints one line per run and the figures at the end; exits with 1 when any
// run failed a check (its folders are kept with --keep-failures).

#include "model/basics/Clock.h"
#include "model/basics/UuidSource.h"
#include "model/operations/JournalSlot.h"
#include "model/operations/TransferOperation.h"
#include "platform/desktop/SystemLog.h"
#include "platform/files/LinuxFileOps.h"
#include "platform/files/LinuxTrash.h"
#include "platform/files/SysError.h"
#include "platform/files/TrashInfo.h"
#include "services/files/DefaultFileSystemService.h"
#include "services/files/FileOperationJournal.h"
#include "services/files/JournalSweep.h"
#include "services/logging/Log.h"
#include "support/HomeFolders.h"
#include "support/TimeZoneOverride.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <optional>
#include <poll.h>
#include <random>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// Log lines go to a file of the campaign, not to the system log.
class FileLog final : public SystemLog {
public:
    explicit FileLog(const QString &path)
        : m_file(path)
    {
        m_file.open(QIODevice::WriteOnly | QIODevice::Append);
    }
    void write(const SystemLogEntry &entry) override
    {
        const std::lock_guard lock(m_mutex);
        m_file.write(entry.category.toUtf8() + ' ' + entry.text.toUtf8() + '\n');
        m_file.flush();
    }

private:
    std::mutex m_mutex;
    QFile m_file;
};

void fail(const QString &why)
{
    std::fprintf(stderr, "%s\n", qPrintable(why));
    std::exit(2);
}

// ---- The operation, in a process of its own -------------------------------

// The plan file: "copy" or "move", then one line per item:
// source TAB destination TAB 1 when it replaces, else 0.
QByteArray planText(bool copying, const QList<TransferOperation> &operations)
{
    QByteArray text = copying ? "copy\n" : "move\n";
    for (const TransferOperation &operation : operations)
        text += operation.source.toUtf8() + '\t' + operation.destination.toUtf8() + '\t'
            + (operation.overwriteExisting ? '1' : '0') + '\n';
    return text;
}

// Runs the plan through the service with a journal in `state`, as the
// program does; writes "ready" on standard output just before it starts.
int operate(const QString &planPath, const QString &state, const QString &logPath)
{
    FileLog log(logPath);
    LogDestinationOverride route(log, DebugLines::dropped);
    QFile planFile(planPath);
    if (!planFile.open(QIODevice::ReadOnly))
        return 4;
    const QList<QByteArray> lines = planFile.readAll().split('\n');
    const bool copying = lines.value(0) == "copy";
    QList<TransferOperation> operations;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> fields = lines.at(i).split('\t');
        if (fields.size() == 3)
            operations.append({QString::fromUtf8(fields.at(0)), QString::fromUtf8(fields.at(1)),
                               fields.at(2) == "1"});
    }
    LinuxTrash trash;
    LinuxFileOps ops(trash);
    RandomUuidSource uuids;
    FileOperationJournal journal(state, uuids);
    journal.prepare();  // as the program does ahead of the first operation
    DefaultFileSystemService service(ops, uuids, journal);
    if (::write(STDOUT_FILENO, "ready\n", 6) != 6)
        return 5;
    try {
        if (copying)
            service.copy(operations);
        else
            service.move(operations);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "the operation failed: %s\n", error.what());
        return 3;
    }
    return 0;
}

// ---- Items ----------------------------------------------------------------

using Random = std::mt19937_64;

QByteArray randomBytes(Random &random, qint64 size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qint64 i = 0; i < size; i += 8) {
        const quint64 word = random();
        std::memcpy(bytes.data() + i, &word, size_t(std::min<qint64>(8, size - i)));
    }
    return bytes;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) || file.write(bytes) != bytes.size())
        fail("cannot write " + path);
}

void makeSmallFile(const QString &path, Random &random)
{
    writeFile(path, randomBytes(random, qint64(random() % (64 * 1024))));
}

// 8 to 32 MB: one random megabyte, each copy of it numbered.
void makeBigFile(const QString &path, Random &random)
{
    const int megabytes = 8 + int(random() % 25);
    const QByteArray block = randomBytes(random, 1 << 20);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        fail("cannot write " + path);
    for (int n = 0; n < megabytes; ++n) {
        QByteArray numbered = block;
        std::memcpy(numbered.data(), &n, sizeof n);
        if (file.write(numbered) != numbered.size())
            fail("cannot write " + path);
    }
}

void makeFolder(const QString &path, Random &random)
{
    if (!QDir().mkpath(path + "/inner"))
        fail("cannot make " + path);
    const int files = 2 + int(random() % 5);
    for (int n = 0; n < files; ++n)
        makeSmallFile(path + QStringLiteral("/f%1").arg(n), random);
    makeSmallFile(path + "/inner/deep", random);
}

enum class Shape { small, big, folder };

void make(Shape shape, const QString &path, Random &random)
{
    switch (shape) {
    case Shape::small:
        return makeSmallFile(path, random);
    case Shape::big:
        return makeBigFile(path, random);
    case Shape::folder:
        return makeFolder(path, random);
    }
}

// What stands at `path`, by content: empty when nothing does.
QByteArray fingerprint(const QString &path)
{
    struct stat status { };
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (S_ISDIR(status.st_mode)) {
        hash.addData("folder");
        for (const QString &name : QDir(path).entryList(
                 QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name)) {
            hash.addData(QByteArray(name.toUtf8() + '='));
            hash.addData(fingerprint(path + '/' + name));
        }
    } else if (S_ISREG(status.st_mode)) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return "unreadable";
        hash.addData("file");
        hash.addData(&file);
    } else {
        hash.addData("other");
    }
    return hash.result().toHex();
}

struct Item {
    QString source;
    QString destination;
    QByteArray fresh;  // the fingerprint of the item transferred
    QByteArray old;  // of the item it replaces; empty when none stands there
    bool trashedByHand = false;  // by the user, after the kill
    // The operation noted it was about to send it to the Trash when killed.
    bool notedAsGoing = false;
};

struct Run {
    QString folder;  // holds dst/ and, unless on the other file system, src/
    QString sources;
    QString destinations;
    bool copying = false;
    bool acrossFileSystems = false;
    QList<Item> items;
};

Run buildRun(const QString &folder, const QString &sourceParent, bool copying, int count,
             Random &random)
{
    Run run;
    run.folder = folder;
    run.sources = sourceParent + "/src";
    run.destinations = folder + "/dst";
    run.copying = copying;
    if (!QDir().mkpath(run.sources) || !QDir().mkpath(run.destinations))
        fail("cannot make " + folder);
    // A few big files anywhere in the order, so kills land in their copies.
    std::vector<Shape> shapes(size_t(count), Shape::small);
    for (int n = 0; n < 4; ++n)
        shapes[size_t(random() % size_t(count))] = Shape::big;
    for (Shape &shape : shapes) {
        if (shape == Shape::small && random() % 10 == 0)
            shape = Shape::folder;
    }
    const char *extensions[] {".txt", ".bin", "", ".tar.gz"};
    for (int n = 0; n < count; ++n) {
        const QString name = QStringLiteral("item-%1%2")
                                 .arg(n, 3, 10, QLatin1Char('0'))
                                 .arg(QLatin1String(extensions[random() % 4]));
        Item item {run.sources + '/' + name, run.destinations + '/' + name, {}, {}};
        make(shapes[size_t(n)], item.source, random);
        item.fresh = fingerprint(item.source);
        // Most names are taken: a small file or a folder stands there.
        if (random() % 100 < 85) {
            make(random() % 4 == 0 ? Shape::folder : Shape::small, item.destination, random);
            item.old = fingerprint(item.destination);
        }
        run.items.append(item);
    }
    return run;
}

// ---- The Trash as it is on disk and as trash-list sees it ------------------

struct TrashEntry {
    QString item;  // in files/
    QString original;  // the record's Path
    bool itemThere = false;
};

QString trashFolder()
{
    return qEnvironmentVariable("XDG_DATA_HOME") + "/Trash";
}

QList<TrashEntry> trashEntries()
{
    QList<TrashEntry> entries;
    const QString info = trashFolder() + "/info";
    for (const QString &name : QDir(info).entryList(QDir::Files | QDir::Hidden)) {
        QFile record(info + '/' + name);
        record.open(QIODevice::ReadOnly);
        const std::optional<TrashInfo> parsed = TrashInfo::parse(record.readAll());
        TrashEntry entry;
        entry.item = trashFolder() + "/files/" + name.chopped(10);
        entry.original
            = parsed ? QString::fromUtf8(parsed->path) : "(unreadable record " + name + ")";
        entry.itemThere = QFileInfo::exists(entry.item) || QFileInfo(entry.item).isSymLink();
        entries.append(entry);
    }
    return entries;
}

QStringList trashFilesWithoutRecord()
{
    QStringList lonely;
    for (const QString &name :
         QDir(trashFolder() + "/files")
             .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (!QFile::exists(trashFolder() + "/info/" + name + ".trashinfo"))
            lonely.append(name);
    }
    return lonely;
}

// The original paths trash-list lists under `root`, sorted.
std::optional<QStringList> trashListUnder(const QString &root)
{
    QProcess list;
    list.start("trash-list", {});
    if (!list.waitForFinished(120'000) || list.exitStatus() != QProcess::NormalExit)
        return std::nullopt;
    static const QRegularExpression line("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d (.*)$");
    QStringList paths;
    for (const QString &text : QString::fromUtf8(list.readAllStandardOutput()).split('\n')) {
        const QRegularExpressionMatch match = line.match(text);
        if (match.hasMatch() && match.captured(1).startsWith(root))
            paths.append(match.captured(1));
    }
    paths.sort();
    return paths;
}

// ---- One run --------------------------------------------------------------

const QRegularExpression &temporaryName()
{
    static const QRegularExpression shape(
        "\\.[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\.tmp$");
    return shape;
}

QStringList temporariesIn(const QString &folder)
{
    return QDir(folder)
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
        .filter(temporaryName());
}

// What a kill left, seen before the sweep.
struct Leftovers {
    int partialCopies = 0;  // hidden copies beside a destination
    int setAsideSources = 0;  // hidden names beside a source (a move removing it)
    int orphanRecords = 0;  // Trash records without their item
    int emptiedNames = 0;  // replaced names holding nothing
};

Leftovers leftoversOf(const Run &run)
{
    Leftovers left;
    left.partialCopies = int(temporariesIn(run.destinations).size());
    left.setAsideSources = int(temporariesIn(run.sources).size());
    for (const TrashEntry &entry : trashEntries())
        left.orphanRecords += entry.itemThere ? 0 : 1;
    for (const Item &item : run.items)
        left.emptiedNames += !item.old.isEmpty() && fingerprint(item.destination).isEmpty();
    return left;
}

struct Outcome {
    QStringList failures;
    int putBack = 0;  // replaced items the sweep brought back from the Trash
    int recordsRemoved = 0;
};

Outcome check(const Run &run, const SweepReport &report, const QString &state, const QString &root)
{
    Outcome outcome;
    QStringList &failures = outcome.failures;
    for (const QString &settled : report.settled) {
        if (settled.endsWith(".trashinfo"))
            ++outcome.recordsRemoved;
        else if (settled.startsWith(run.destinations + '/')
                 && !temporaryName().match(settled).hasMatch())
            ++outcome.putBack;
    }
    for (const QString &left : report.unsettled)
        failures.append("the sweep left " + left);
    // Only an item the user trashed after the operation noted it as going
    // there is said, as in the Trash; nothing else is left out of its place.
    QStringList notices;
    for (const LocalizedText &left : report.notPutBack)
        notices.append(left.describe());

    QMultiMap<QString, TrashEntry> trashed;
    for (const TrashEntry &entry : trashEntries())
        trashed.insert(entry.original, entry);
    for (const Item &item : run.items) {
        const QByteArray at = fingerprint(item.destination);
        const QByteArray source = fingerprint(item.source);
        const bool arrived = at == item.fresh;
        if (!arrived && at != item.old && !item.trashedByHand)
            failures.append(item.destination
                            + (at.isEmpty() ? " is empty" : " holds neither version"));
        if (run.copying && source != item.fresh)
            failures.append(item.source + " changed in a copy");
        if (!run.copying && arrived && !source.isEmpty())
            failures.append(item.source + " is still there after its move");
        if (!run.copying && !arrived && source != item.fresh)
            failures.append(item.source + " is not whole and its move did not arrive");
        const QList<TrashEntry> own = trashed.values(item.destination);
        trashed.remove(item.destination);
        if (item.trashedByHand) {
            if (!at.isEmpty())
                failures.append(item.destination + ", which the user trashed, is back");
            if (own.size() != 1 || !own.first().itemThere
                || fingerprint(own.first().item) != item.old) {
                failures.append(
                    QStringLiteral("%1, which the user trashed, is not in the Trash once, whole "
                                   "(%2 records)")
                        .arg(item.destination)
                        .arg(own.size()));
            } else if (item.notedAsGoing
                       && !notices.removeOne(
                           LocalizedText::fromKey(QStringLiteral("startup.sweep.replacedInTrash"),
                                                  {LocalizedText::verbatimText(item.destination),
                                                   LocalizedText::listOf({own.first().item})})
                               .describe())) {
                failures.append(item.destination
                                + ", which the user trashed, is not said to be in the Trash");
            }
            continue;
        }
        if (arrived && !item.old.isEmpty()) {
            if (own.size() != 1 || !own.first().itemThere
                || fingerprint(own.first().item) != item.old)
                failures.append(
                    QStringLiteral("the replaced %1 is not in the Trash once, whole (%2 records)")
                        .arg(item.destination)
                        .arg(own.size()));
        } else if (!own.isEmpty()) {
            failures.append(
                QStringLiteral("the Trash holds %1 record(s) of %2, which was not replaced")
                    .arg(own.size())
                    .arg(item.destination));
        }
    }
    for (const QString &notice : std::as_const(notices))
        failures.append("the sweep could not put back: " + notice);
    for (const TrashEntry &entry : std::as_const(trashed))
        failures.append("the Trash holds " + entry.original + ", which no item of the run names");
    for (const QString &lonely : trashFilesWithoutRecord())
        failures.append("the Trash holds " + lonely + " without its record");
    for (const QString &folder : {run.sources, run.destinations}) {
        for (const QString &name : temporariesIn(folder))
            failures.append("left behind: " + folder + '/' + name);
    }
    if (!QDir(state).entryList({"operation-*.journal*"}, QDir::Files | QDir::Hidden).isEmpty())
        failures.append("a journal is left in " + state);

    QStringList inFolder;
    for (const TrashEntry &entry : trashEntries()) {
        if (entry.itemThere)
            inFolder.append(entry.original);
    }
    inFolder.sort();
    const std::optional<QStringList> listed = trashListUnder(root);
    if (!listed)
        failures.append("trash-list did not run");
    else if (*listed != inFolder)
        failures.append(QStringLiteral("trash-list lists %1 items, the Trash folder holds %2")
                            .arg(listed->size())
                            .arg(inFolder.size()));
    return outcome;
}

// The item whose destination the killed operation noted it was about to send
// to the Trash and had not noted as there: -1 when none. Read from the
// journal in `state`, as the sweep will read it.
qsizetype itemNotedAsGoing(const QString &state)
{
    const QDir folder(state);
    for (const QString &name : folder.entryList({"operation-*.journal"}, QDir::Files)) {
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            fail("cannot read the journal " + file.fileName());
        const std::optional<OperationJournalRecord> record = decodeJournalFile(file.readAll());
        for (qsizetype i = 0; record && i < record->items.size(); ++i) {
            if (record->items.at(i).trashing && record->items.at(i).trashedAs.isEmpty())
                return i;
        }
    }
    return -1;
}

struct ByHand {
    int trashed = 0;
    // Of them, the item the operation noted it was about to trash when killed.
    int notedAsGoing = 0;
};

// The user sends up to three destinations the killed operation never
// reached to the Trash with the desktop's tool: replaced names still holding
// their old item that come after the last item the operation touched, and
// the one after it. When the operation had noted that one as about to go to
// the Trash (killed before it went), the user always takes it, once
// JournalSweep::kOwnTrashDelay has passed since `killed`: a trash of the
// path dated within that delay of the note reads as the operation's own.
// Fails when trash-put does.
ByHand trashByHand(Run &run, Random &random, const QString &state,
                   std::chrono::steady_clock::time_point killed)
{
    qsizetype touched = -1;
    for (qsizetype i = 0; i < run.items.size(); ++i) {
        if (fingerprint(run.items.at(i).destination) != run.items.at(i).old)
            touched = i;
    }
    QList<qsizetype> untouched;
    for (qsizetype i = touched + 1; i < run.items.size(); ++i) {
        if (!run.items.at(i).old.isEmpty())
            untouched.append(i);
    }
    QList<qsizetype> chosen;
    const qsizetype going = itemNotedAsGoing(state);
    const bool takesGoing = going >= 0 && untouched.removeOne(going);
    if (takesGoing) {
        chosen.append(going);
        run.items[going].notedAsGoing = true;
        std::this_thread::sleep_until(killed + JournalSweep::kOwnTrashDelay
                                      + std::chrono::seconds(1));
    }
    while (chosen.size() < 3 && !untouched.isEmpty())
        chosen.append(untouched.takeAt(qsizetype(random() % quint64(untouched.size()))));
    for (const qsizetype i : std::as_const(chosen)) {
        Item &item = run.items[i];
        if (QProcess::execute("trash-put", {item.destination}) != 0)
            fail("trash-put failed on " + item.destination);
        item.trashedByHand = true;
    }
    return {int(chosen.size()), int(takesGoing)};
}

struct Child {
    pid_t pid = -1;
    int output = -1;
};

Child startOperation(const QString &plan, const QString &state, const QString &log)
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        fail("pipe");
    const QByteArray self = QFile::encodeName(QCoreApplication::applicationFilePath());
    const QByteArray planArg = QFile::encodeName(plan);
    const QByteArray stateArg = QFile::encodeName(state);
    const QByteArray logArg = QFile::encodeName(log);
    const pid_t pid = ::fork();
    if (pid < 0)
        fail("fork");
    if (pid == 0) {
        ::dup2(fds[1], STDOUT_FILENO);
        const char *argv[] {self.constData(),     "--operate",        planArg.constData(),
                            stateArg.constData(), logArg.constData(), nullptr};
        ::execv(self.constData(), const_cast<char *const *>(argv));
        ::_exit(127);
    }
    ::close(fds[1]);
    return {pid, fds[0]};
}

// Waits for the child's "ready"; false when it ended or said nothing in time.
bool waitUntilReady(const Child &child)
{
    pollfd poll {child.output, POLLIN, 0};
    if (::poll(&poll, 1, 120'000) != 1)
        return false;
    char text[6];
    return ::read(child.output, text, sizeof text) == 6;
}

struct Figures {
    int runs = 0;
    int killed = 0;
    int finishedFirst = 0;
    int duringCopy = 0;
    int withOrphanRecord = 0;
    int withEmptiedName = 0;
    int whileRemovingSource = 0;
    int putBack = 0;
    int recordsRemoved = 0;
    int sweptInAnotherZone = 0;
    int putBackInAnotherZone = 0;
    int trashedByHand = 0;  // items, over the killed runs
    int trashedByHandNotedAsGoing = 0;  // of them, noted as about to go when killed
    int failed = 0;
};

struct Options {
    int runs = 120;
    int items = 300;
    quint64 seed = 1;
    bool keepFailures = false;
    bool zones = false;
    bool byHand = false;
};

Options parse(const QStringList &arguments)
{
    Options options;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &flag = arguments.at(i);
        const QString value = arguments.value(i + 1);
        if (flag == "--runs")
            options.runs = value.toInt(), ++i;
        else if (flag == "--items")
            options.items = value.toInt(), ++i;
        else if (flag == "--seed")
            options.seed = value.toULongLong(), ++i;
        else if (flag == "--keep-failures")
            options.keepFailures = true;
        else if (flag == "--zones")
            options.zones = true;
        else if (flag == "--by-hand")
            options.byHand = true;
        else
            fail("usage: ml_replace_kill_campaign [--runs N] [--items N] [--seed N] "
                 "[--keep-failures] [--zones] [--by-hand]");
    }
    if (options.runs < 1 || options.items < 4)
        fail("--runs must be at least 1 and --items at least 4");
    return options;
}

// The zone run `n`'s sweep runs in with --zones: the operation's (UTC), or,
// every other run, one 14 hours east of it or one 11 hours west.
const char *sweepZoneOf(int n)
{
    if (n % 2 == 0)
        return "UTC";
    return n % 4 == 1 ? "Pacific/Kiritimati" : "Pacific/Pago_Pago";
}

bool onAnotherFileSystem(const QString &one, const QString &other)
{
    struct stat a {
    }, b {};
    return ::stat(QFile::encodeName(one).constData(), &a) == 0
        && ::stat(QFile::encodeName(other).constData(), &b) == 0 && a.st_dev != b.st_dev;
}

int campaign(const Options &options)
{
    QTemporaryDir rootFolder(QDir::tempPath() + "/replace-kill-XXXXXX");
    if (!rootFolder.isValid())
        fail("cannot make the campaign folder");
    const QString root = rootFolder.path();
    const QString home = root + "/home";
    pointHomeFoldersAt(home);
    const QString state = home + "/.local/state/marrowlight";
    if (!QDir().mkpath(state) || !QDir().mkpath(home + "/.local/share"))
        fail("cannot make " + home);
    QTemporaryDir shm("/dev/shm/replace-kill-XXXXXX");
    const bool twoFileSystems = shm.isValid() && onAnotherFileSystem(shm.path(), root);
    std::printf("campaign in %s; sources of moves across file systems in %s\n", qPrintable(root),
                twoFileSystems ? qPrintable(shm.path())
                               : "(none: /dev/shm is not another file system)");

    FileLog log(root + "/sweep.log");
    LogDestinationOverride route(log, DebugLines::dropped);
    SystemClock clock;
    LinuxTrash trash;
    LinuxFileOps ops(trash);
    Figures figures;
    // The span, in microseconds, in which the kill of an operation of each
    // kind falls: at first how long one took unkilled. The runs' sizes vary,
    // so it shrinks after an operation that ended first and grows a little
    // after a kill, which keeps most runs killed and the kills spread over
    // the whole operation.
    std::map<int, double> spans;
    Random random(options.seed);

    for (int n = 0; n < options.runs + 3; ++n) {
        const bool calibrating = n < 3;
        const int kind = n % 3;  // copy, move, move across file systems
        const bool copying = kind == 0;
        const bool across = kind == 2 && twoFileSystems;
        const QString folder = root + QStringLiteral("/run-%1").arg(n);
        const QString sourceParent
            = across ? shm.path() + QStringLiteral("/run-%1").arg(n) : folder;
        Run run = buildRun(folder, sourceParent, copying, options.items, random);
        run.acrossFileSystems = across;
        QList<TransferOperation> operations;
        for (const Item &item : run.items)
            operations.append({item.source, item.destination, !item.old.isEmpty()});
        const QString plan = folder + "/plan";
        writeFile(plan, planText(copying, operations));

        // The tree just written goes to the disk now, not in the flush of the
        // operation's journal record, which would otherwise take most of the
        // operation's time and most of the kills.
        ::sync();
        if (options.zones)
            TimeZoneOverride::set("UTC");
        const Child child = startOperation(plan, state, folder + "/operation.log");
        if (!waitUntilReady(child))
            fail(QStringLiteral("run %1: the operation did not start").arg(n));
        QElapsedTimer timer;
        timer.start();
        qint64 delay = -1;
        if (!calibrating) {
            delay = qint64(random() % quint64(std::max(spans[kind], 1000.0)));
            std::this_thread::sleep_for(std::chrono::microseconds(delay));
            ::kill(child.pid, SIGKILL);
        }
        int status = 0;
        ::waitpid(child.pid, &status, 0);
        const auto ended = std::chrono::steady_clock::now();
        const qint64 elapsed = timer.elapsed();
        ::close(child.output);
        const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        if (calibrating) {
            spans[kind] = double(std::max<qint64>(elapsed, 1)) * 1000;
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
                fail(QStringLiteral("run %1: the unkilled operation failed").arg(n));
        } else if (!killed && (!WIFEXITED(status) || WEXITSTATUS(status) != 0)) {
            fail(QStringLiteral("run %1: the operation failed unkilled").arg(n));
        } else {
            spans[kind] *= killed ? 1.05 : 0.8;
        }

        const Leftovers left = leftoversOf(run);
        const ByHand byHand = options.byHand && killed && !calibrating
            ? trashByHand(run, random, state, ended)
            : ByHand {};
        const char *zone = options.zones && !calibrating ? sweepZoneOf(n) : nullptr;
        if (zone)
            TimeZoneOverride::set(zone);
        // What the next start of the program does first.
        const SweepReport report = JournalSweep(ops, trash, state, QString(), clock).run();
        const Outcome outcome = check(run, report, state, root);
        const bool elsewhere = zone && qstrcmp(zone, "UTC") != 0;

        if (!calibrating) {
            ++figures.runs;
            figures.killed += killed;
            figures.finishedFirst += !killed;
            figures.duringCopy += killed && left.partialCopies > 0;
            figures.withOrphanRecord += killed && left.orphanRecords > 0;
            figures.withEmptiedName += killed && left.emptiedNames > 0;
            figures.whileRemovingSource += killed && left.setAsideSources > 0;
            figures.putBack += outcome.putBack;
            figures.recordsRemoved += outcome.recordsRemoved;
            figures.sweptInAnotherZone += killed && elsewhere;
            figures.putBackInAnotherZone += elsewhere ? outcome.putBack : 0;
            figures.trashedByHand += byHand.trashed;
            figures.trashedByHandNotedAsGoing += byHand.notedAsGoing;
        }
        figures.failed += !outcome.failures.isEmpty();
        std::printf("%s %3d %-11s %s after %5.1f ms: partial copies %d, set-aside sources %d, "
                    "orphan records %d, emptied names %d; trashed by hand %d; put back %d, "
                    "records removed %d%s%s: %s\n",
                    calibrating ? "calibration" : "run", n,
                    copying ? "copy" : (across ? "move across" : "move"),
                    killed ? "killed" : "finished", killed ? delay / 1000.0 : elapsed * 1.0,
                    left.partialCopies, left.setAsideSources, left.orphanRecords, left.emptiedNames,
                    byHand.trashed, outcome.putBack, outcome.recordsRemoved,
                    elsewhere ? "; swept in " : "", elsewhere ? zone : "",
                    outcome.failures.isEmpty() ? "ok" : "FAILED");
        for (const QString &failure : outcome.failures.mid(0, 20))
            std::printf("    %s\n", qPrintable(failure));
        std::fflush(stdout);

        if (!outcome.failures.isEmpty() && options.keepFailures) {
            const QString kept = root + QStringLiteral("/failed-%1").arg(n);
            QDir().rename(folder, kept);
            QDir().rename(trashFolder(), kept + "/Trash");
            if (across)
                QDir().rename(sourceParent, kept + "/across");
            rootFolder.setAutoRemove(false);
            shm.setAutoRemove(false);
        } else {
            QDir(folder).removeRecursively();
            QDir(trashFolder()).removeRecursively();
            if (across)
                QDir(sourceParent).removeRecursively();
        }
    }

    std::printf("\n%d runs of %d items: %d killed, %d finished before the kill; killed during a "
                "copy %d, with a Trash record without its item %d, with a replaced name left "
                "empty %d, while removing a moved source %d; the sweep put back %d replaced "
                "items and removed %d Trash records; %d runs (calibration included) failed a "
                "check\n",
                figures.runs, options.items, figures.killed, figures.finishedFirst,
                figures.duringCopy, figures.withOrphanRecord, figures.withEmptiedName,
                figures.whileRemovingSource, figures.putBack, figures.recordsRemoved,
                figures.failed);
    if (options.zones)
        std::printf("operations in UTC; %d killed runs swept in another zone, which put back %d "
                    "replaced items\n",
                    figures.sweptInAnotherZone, figures.putBackInAnotherZone);
    if (options.byHand)
        std::printf("%d items the operations never reached trashed by hand between the kill and "
                    "the sweep, %d of them noted as about to go to the Trash at the kill\n",
                    figures.trashedByHand, figures.trashedByHandNotedAsGoing);
    if (figures.failed > 0 && options.keepFailures)
        std::printf("the failed runs are kept in %s\n", qPrintable(root));
    return figures.failed == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.value(1) == "--operate" && arguments.size() == 5)
        return operate(arguments.at(2), arguments.at(3), arguments.at(4));
    return campaign(parse(arguments));
}
