/*
 * Tests the Crawler against trees built on disk and compares what it reports with what find lists.
 * crawlAll runs Crawler::run on a producer thread that fills a CrawlStream while the test thread
 * drains it with takeBlocking until the stream ends. It gathers the batches and the run's Report
 * into a CrawlOutcome. Further tests fix which folders are marked unreadable (refusals injected
 * through openFolder), exclusion rules, batch sizes, parents arriving before their contents,
 * stopping after the consumer terminates, names that are not UTF-8 and real mounts in a private
 * namespace.
 */
#include "search/crawl/Crawler.h"

#include "services/logging/Log.h"
#include "support/BlockingStreamReader.h"
#include "support/DeepTree.h"
#include "support/LabeledRow.h"
#include "support/MountNamespace.h"
#include "support/RecordingSystemLog.h"
#include "support/RefusingFolderOpener.h"
#include "support/TempTree.h"

#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QSet>

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

using NoiseExclusionMatcher::Rule;

struct CrawlOutcome {
    QList<RawEntryBatch> batches;
    Crawler::Report report;

    // Flattens the batches in arrival order, which the ordering test relies on.
    QList<RawEntry> entries() const
    {
        QList<RawEntry> all;
        for (const RawEntryBatch &batch : batches)
            all += batch;
        return all;
    }
    // Paths relative to `root`, folders marked with a trailing "/".
    QSet<QString> relative(const QString &root) const
    {
        QSet<QString> paths;
        for (const RawEntry &entry : entries())
            paths.insert(entry.url.mid(root.size() + 1) + (entry.isDirectory ? "/" : ""));
        return paths;
    }
    QList<qsizetype> batchSizes() const
    {
        QList<qsizetype> sizes;
        for (const RawEntryBatch &batch : batches)
            sizes.append(batch.size());
        return sizes;
    }
};

// The batch size defaults to 2000, the size the batch table below is built around.
Crawler::Options options(int workers, int batchSize = 2000)
{
    Crawler::Options o;
    o.workers = workers;
    o.batchSize = batchSize;
    return o;
}

CrawlOutcome crawlAll(const QString &root, const QList<Rule> &rules = {},
                      Crawler::Options crawlOptions = options(4, 7))
{
    auto stream = CrawlStream::create(4);
    Crawler crawler(root, rules, std::move(crawlOptions));
    CrawlOutcome outcome;
    // The crawl produces on its own thread while this thread consumes. The stream is drained fully
    // before join, so a producer blocked on a full stream always gets room and finishes.
    std::thread producer([&] { outcome.report = crawler.run(*stream); });
    while (std::optional<RawEntryBatch> batch = takeBlocking(*stream))
        outcome.batches.append(std::move(*batch));
    producer.join();
    return outcome;
}

// Creates `count` empty files named f0 to f<count-1> in `folder`.
void makeFiles(const TempTree &tree, const QString &folder, int count)
{
    tree.addFolder(folder);
    for (int i = 0; i < count; ++i)
        QFile(tree.path(folder + QStringLiteral("/f%1").arg(i))).open(QIODevice::WriteOnly);
}

TEST(Crawler, ReportsWhatFindListsWithFoldersMarked)
{
    TempTree tree {{"a.txt", "x"},
                   {".hidden", ""},
                   {".config/app/settings", ""},
                   {"docs/report.pdf", ""},
                   {"docs/deep/er/note", ""},
                   {"empty/", ""},
                   {"App.app/Contents/Info.plist", ""}};
    ASSERT_TRUE(QFile::link(tree.path("docs"), tree.path("linkToFolder")));
    ASSERT_TRUE(QFile::link(tree.path("a.txt"), tree.path("docs/linkToFile")));
    ASSERT_TRUE(QFile::link(tree.path("missing"), tree.path("dangling")));
    // A named pipe has to appear in the listing like any other item.
    ASSERT_EQ(::mkfifo(QFile::encodeName(tree.path("pipe")).constData(), 0600), 0);

    const CrawlOutcome outcome = crawlAll(tree.root());
    EXPECT_EQ(outcome.relative(tree.root()), findBelow(tree.root()));
    // Equal sizes of the list and the set mean no path was reported twice.
    EXPECT_EQ(outcome.entries().size(), outcome.relative(tree.root()).size());  // each once
    // Links are items of their own, never the way into a folder.
    EXPECT_TRUE(outcome.relative(tree.root()).contains("linkToFolder"));
    EXPECT_FALSE(outcome.relative(tree.root()).contains("linkToFolder/report.pdf"));
    for (const RawEntry &entry : outcome.entries())
        EXPECT_EQ(entry.name, entry.url.section('/', -1));
}

TEST(Crawler, WalksATreeDeeperThanThePathLimitAsFindDoes)
{
    const DeepTree tree;
    const CrawlOutcome outcome = crawlAll(tree.root());
    EXPECT_EQ(outcome.relative(tree.root()), findBelow(tree.root()));
    EXPECT_EQ(outcome.relative(tree.root()), tree.expected());
    for (const RawEntry &entry : outcome.entries())
        EXPECT_FALSE(entry.unreadable) << entry.url.size();
}

TEST(Crawler, AFolderThatCannotBeOpenedIsReportedButNotEntered)
{
    TempTree tree {{"locked/secret", ""}, {"open/visible", ""}};
    Crawler::Options o = options(2, 3);
    // As root nothing is unreadable, so the refusal is injected.
    o.openFolder = refusingFolderOpener(tree.path("locked"), EACCES);
    const CrawlOutcome outcome = crawlAll(tree.root(), {}, o);
    // The refused folder is still reported, but nothing below it is.
    EXPECT_EQ(outcome.relative(tree.root()), QSet<QString>({"locked/", "open/", "open/visible"}));
}

// Which folders a crawl marks as unreadable: those it could not open for a
// reason that leaves their contents unknown, the root included, and not
// those gone meanwhile or left out on purpose.
struct UnreadableCase : LabeledRow {
    // The refusal is injected for exactly this path.
    const char *refused;  // relative to the root; "" is the root
    int error;
    QStringList unreadable;  // relative, "" for the root
    // The entries not marked unreadable, relative and with folders ending in "/".
    QSet<QString> reported;
};

class CrawlUnreadable : public testing::TestWithParam<UnreadableCase> { };

TEST_P(CrawlUnreadable, MarksOnlyFoldersWhoseContentsAreUnknown)
{
    const UnreadableCase &c = GetParam();
    TempTree tree {{"locked/deep/secret", ""}, {"open/visible", ""}, {"node_modules/x", ""}};
    Crawler::Options o = options(2, 3);
    // As root nothing is unreadable, so the refusal is injected.
    o.openFolder = refusingFolderOpener(
        QString(c.refused).isEmpty() ? tree.root() : tree.path(c.refused), c.error);
    // node_modules is excluded by name, so an injected refusal there can never be seen.
    const CrawlOutcome outcome = crawlAll(tree.root(), {Rule::nameAnchor("node_modules")}, o);

    QStringList unreadable;
    qsizetype plain = 0;
    for (const RawEntry &entry : outcome.entries()) {
        if (!entry.unreadable) {
            ++plain;
            continue;
        }
        EXPECT_TRUE(entry.isDirectory);
        EXPECT_EQ(entry.name, entry.url.section('/', -1));
        // The root's entry becomes the empty string, matching the "" in the table.
        unreadable.append(entry.url == tree.root() ? QString()
                                                   : entry.url.mid(tree.root().size() + 1));
    }
    EXPECT_EQ(unreadable, c.unreadable);
    // report.reported counts only the plain entries, never the unreadable marks.
    EXPECT_EQ(outcome.report.reported, plain);
    QSet<QString> reported;
    for (const RawEntry &entry : outcome.entries()) {
        if (!entry.unreadable)
            reported.insert(entry.url.mid(tree.root().size() + 1) + (entry.isDirectory ? "/" : ""));
    }
    EXPECT_EQ(reported, c.reported);
}

// Everything below the root except node_modules and its contents, which the rule leaves out.
const QSet<QString> everythingButExcluded {"locked/", "locked/deep/", "locked/deep/secret", "open/",
                                           "open/visible"};

// Running out of descriptors (EMFILE, ENFILE) and EIO are marked unreadable just like EACCES.
// ENOENT, ENOTDIR and ELOOP mark nothing. With the root refused, only the root's mark comes back
// and nothing is reported. Refusing locked/deep still reports locked and lists deep as a folder.
INSTANTIATE_TEST_SUITE_P(
    Refusals, CrawlUnreadable,
    testing::Values(
        UnreadableCase {
            "refused", "locked", EACCES, {"locked"}, {"locked/", "open/", "open/visible"}},
        UnreadableCase {"outOfDescriptors",
                        "locked/deep",
                        EMFILE,
                        {"locked/deep"},
                        {"locked/", "locked/deep/", "open/", "open/visible"}},
        UnreadableCase {"ioError", "locked", EIO, {"locked"}, {"locked/", "open/", "open/visible"}},
        UnreadableCase {"rootRefused", "", EACCES, {""}, {}},
        UnreadableCase {"rootOutOfSystemDescriptors", "", ENFILE, {""}, {}},
        // Gone or replaced meanwhile: nothing is below it any more.
        UnreadableCase {
            "goneMeanwhile", "locked", ENOENT, {}, {"locked/", "open/", "open/visible"}},
        UnreadableCase {
            "replacedByAFile", "locked", ENOTDIR, {}, {"locked/", "open/", "open/visible"}},
        UnreadableCase {
            "replacedByALink", "locked", ELOOP, {}, {"locked/", "open/", "open/visible"}},
        UnreadableCase {"rootGone", "", ENOENT, {}, {}},
        // An excluded folder is never opened, so its refusal shows nowhere.
        UnreadableCase {"excluded", "node_modules", EACCES, {}, everythingButExcluded},
        UnreadableCase {"nothingRefused", "elsewhere", EACCES, {}, everythingButExcluded}),
    rowName);

TEST(Crawler, ARootThroughASymbolicLinkIsWalked)
{
    TempTree tree {{"real/inside", ""}};
    ASSERT_TRUE(QFile::link(tree.path("real"), tree.path("link")));
    const CrawlOutcome outcome = crawlAll(tree.path("link"));
    // The link is followed for the root only, and paths stay relative to the link's own path.
    EXPECT_EQ(outcome.relative(tree.path("link")), QSet<QString> {"inside"});
}

struct EmptyRootCase : LabeledRow {
    const char *root;
};

class CrawlOfNothing : public testing::TestWithParam<EmptyRootCase> { };

TEST_P(CrawlOfNothing, FinishesWithoutABatch)
{
    TempTree tree {{"file", "x"}, {"empty/", ""}};
    const CrawlOutcome outcome = crawlAll(tree.path(GetParam().root));
    // A missing root, a file as root and an empty folder all end the stream without ever
    // delivering an empty batch.
    EXPECT_TRUE(outcome.batches.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Roots, CrawlOfNothing,
                         testing::Values(EmptyRootCase {"missing", "missing"},
                                         EmptyRootCase {"file", "file"},
                                         EmptyRootCase {"emptyFolder", "empty"}),
                         rowName);

struct RuleCase : LabeledRow {
    // Built from the tree because path anchors need the absolute temporary paths.
    std::function<QList<Rule>(const TempTree &)> rules;
    QStringList absent;
};

class CrawlRules : public testing::TestWithParam<RuleCase> { };

TEST_P(CrawlRules, LeaveOutMatchedFoldersWithTheirContentsOnly)
{
    TempTree tree {{"node_modules/y", ""},   {"keep/node_modules/x", ""}, {"a/node_modules", ""},
                   {"a/Node_Modules/z", ""}, {"deep/skip/me", ""},        {"deep/file.txt", ""},
                   {"cafe\u0301/inside", ""}};
    const QSet<QString> everything = crawlAll(tree.root()).relative(tree.root());
    const QSet<QString> absent(GetParam().absent.cbegin(), GetParam().absent.cend());
    // Everything that should be absent must exist in an unruled crawl, or comparing against the
    // difference would prove nothing.
    ASSERT_TRUE(everything.contains(absent));
    EXPECT_EQ(crawlAll(tree.root(), GetParam().rules(tree)).relative(tree.root()),
              everything - absent);
}

// The name rule matches folders only and exact case, so the file a/node_modules and the folder
// a/Node_Modules stay. It does match the decomposed spelling of the precomposed name. A path rule
// on a file or on the root leaves everything in place.
INSTANTIATE_TEST_SUITE_P(
    Rules, CrawlRules,
    testing::Values(
        RuleCase {"nameAnywhereButNotFilesOrOtherCase",
                  [](const TempTree &) { return QList<Rule> {Rule::nameAnchor("node_modules")}; },
                  {"node_modules/", "node_modules/y", "keep/node_modules/", "keep/node_modules/x"}},
        RuleCase {"nameUpToCanonicalEquivalence",
                  [](const TempTree &) { return QList<Rule> {Rule::nameAnchor("caf\u00e9")}; },
                  {"cafe\u0301/", "cafe\u0301/inside"}},
        RuleCase {
            "pathOfAFolder",
            [](const TempTree &t) { return QList<Rule> {Rule::pathAnchor(t.path("deep/skip"))}; },
            {"deep/skip/", "deep/skip/me"}},
        RuleCase {"pathOfAFileExcludesNothing",
                  [](const TempTree &t) {
                      return QList<Rule> {Rule::pathAnchor(t.path("deep/file.txt"))};
                  },
                  {}},
        RuleCase {"pathOfTheRootDoesNotStopTheCrawl",
                  [](const TempTree &t) { return QList<Rule> {Rule::pathAnchor(t.root())}; },
                  {}}),
    rowName);

struct BatchCase : LabeledRow {
    int files;
    QList<qsizetype> sizes;
};

class CrawlBatches : public testing::TestWithParam<BatchCase> { };

TEST_P(CrawlBatches, HoldAtMostTheBatchSizeAndNeverNothing)
{
    TempTree tree;
    makeFiles(tree, "many", GetParam().files);
    const CrawlOutcome outcome = crawlAll(tree.path("many"), {}, options(4));
    // The crawl's root "many" is not itself reported, so 1999 files make one batch of 1999 and
    // 2001 files make 2000 followed by 1.
    EXPECT_EQ(outcome.batchSizes(), GetParam().sizes);
}

INSTANTIATE_TEST_SUITE_P(Sizes, CrawlBatches,
                         testing::Values(BatchCase {"oneShort", 1999, {1999}},
                                         BatchCase {"exactlyOne", 2000, {2000}},
                                         BatchCase {"oneOver", 2001, {2000, 1}}),
                         rowName);

TEST(Crawler, AFolderArrivesNoLaterThanItsContents)
{
    TempTree tree;
    for (int top = 0; top < 12; ++top) {
        for (int sub = 0; sub < 8; ++sub)
            makeFiles(tree, QStringLiteral("t%1/s%2").arg(top).arg(sub), 6);
    }
    // Workers share folders at moments the scheduler decides, so the order
    // is checked over several crawls.
    for (int attempt = 0; attempt < 5; ++attempt) {
        const CrawlOutcome outcome = crawlAll(tree.root(), {}, options(6, 16));
        QHash<QString, qsizetype> position;
        const QList<RawEntry> entries = outcome.entries();
        for (qsizetype i = 0; i < entries.size(); ++i)
            position.insert(entries.at(i).url, i);
        // There are 12 top folders, 12 × 8 = 96 subfolders and 96 × 6 = 576 files, so 684 entries,
        // each reported once.
        ASSERT_EQ(entries.size(), 12 + 12 * 8 + 12 * 8 * 6);
        EXPECT_EQ(outcome.report.reported, entries.size());
        for (const RawEntry &entry : entries) {
            // The parent is the path without its last segment. Top-level entries have the root as
            // parent, which is never reported, so they are skipped.
            const QString parent = entry.url.section('/', 0, -2);
            if (parent == tree.root())
                continue;
            ASSERT_TRUE(position.contains(parent)) << parent.toStdString();
            ASSERT_LT(position.value(parent), position.value(entry.url)) << entry.url.toStdString();
        }
    }
}

TEST(Crawler, StopsWithinTheCheckIntervalOnceTheConsumerTerminates)
{
    TempTree tree;
    makeFiles(tree, "many", 3000);
    auto stream = CrawlStream::create(4);
    // One worker and batches of 10 keep the bound below tight compared with the 3000 files.
    Crawler crawler(tree.path("many"), {}, options(1, 10));
    Crawler::Report report;
    std::thread producer([&] { report = crawler.run(*stream); });
    ASSERT_TRUE(takeBlocking(*stream).has_value());
    stream->terminate();
    // Once terminated, the stream yields no more batches, even though the crawl is far from done.
    EXPECT_FALSE(takeBlocking(*stream).has_value());
    producer.join();
    // One batch taken, four buffered, one being handed over, then at most
    // one check interval more.
    EXPECT_LE(report.examined, 6 * 10 + 256);
}

TEST(Crawler, NamesThatAreNotUtf8AreLeftOutCountedAndLogged)
{
    RecordingSystemLog log;
    LogDestinationOverride logOverride(log);
    TempTree tree {{"good.txt", ""}};
    const QByteArray root = QFile::encodeName(tree.root());
    const auto touch = [](const QByteArray &path) {
        const int fd = ::open(path.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
        return fd >= 0 && ::close(fd) == 0;
    };
    // The temporary folder cannot remove names it cannot decode.
    const auto removeUndecodable = qScopeGuard([&root] {
        ::unlink(QByteArray(root + "/dir\xfe/inner").constData());
        ::rmdir(QByteArray(root + "/dir\xfe").constData());
        ::unlink(QByteArray(root + "/bad\xff.txt").constData());
    });
    ASSERT_TRUE(touch(root + QByteArray("/bad\xff.txt")));
    ASSERT_EQ(::mkdir(QByteArray(root + "/dir\xfe").constData(), 0700), 0);
    ASSERT_TRUE(touch(root + QByteArray("/dir\xfe/inner")));

    const CrawlOutcome outcome = crawlAll(tree.root());
    EXPECT_EQ(outcome.relative(tree.root()), QSet<QString> {"good.txt"});
    // The bad file and the bad folder are counted, and the folder is not entered, so its inner
    // file is not counted.
    EXPECT_EQ(outcome.report.skippedNames, 2);
    EXPECT_EQ(log.messages("Index"),
              QStringList {"crawl root=[\"" + tree.root()
                           + "\"] skipped 2 names that are not valid UTF-8"});
    // Exactly one log entry, at info level, for the whole crawl.
    ASSERT_EQ(log.entries().size(), 1);
    EXPECT_EQ(log.entries().front().type, SystemLogType::info);
}

TEST(Crawler, TheStoresCrawlDeliversEveryEntryAndEnds)
{
    TempTree tree {{"a/b/c", ""}, {"d", ""}};
    // crawl() starts the crawl itself and hands back the stream, which is drained here until it
    // ends.
    const std::shared_ptr<CrawlStream> stream = crawl(tree.root(), {});
    QSet<QString> paths;
    while (std::optional<RawEntryBatch> batch = takeBlocking(*stream)) {
        for (const RawEntry &entry : *batch)
            paths.insert(entry.url);
    }
    EXPECT_EQ(
        paths,
        QSet<QString>({tree.path("a"), tree.path("a/b"), tree.path("a/b/c"), tree.path("d")}));
}

// In a private mount namespace: a tmpfs (local), the kernel's proc (not
// entered) and a bind mount of the root inside itself (a cycle) below the root.
TEST(CrawlerOnRealMounts, EntersLocalMountsOnly)
{
    TempTree tree {{"a.txt", ""}, {"tmpvol/", ""}, {"kernel/", ""}, {"loop/", ""}};
    // The script gets the root as $1 and builds the three mounts. The tests matching
    // CrawlerInNamespace.* then run inside that namespace.
    expectPassesInMountNamespace("mount -t tmpfs vol \"$1/tmpvol\"\n"
                                 ": > \"$1/tmpvol/inside.txt\"\n"
                                 "mount --rbind /proc \"$1/kernel\"\n"
                                 "mount --bind \"$1\" \"$1/loop\"",
                                 {tree.root()}, "CrawlerInNamespace.*");
}

TEST(CrawlerInNamespace, WalksTheMountedTree)
{
    // Outside the namespace the mounts don't exist, so running this test directly only skips it.
    if (!insideMountNamespace())
        GTEST_SKIP() << "runs inside CrawlerOnRealMounts";
    const QString root = mountNamespaceArguments().value(0);
    const QSet<QString> paths = crawlAll(root).relative(root);
    // The tmpfs is entered. The proc mount and the bind of the root are listed as folders but not
    // entered, which also keeps the crawl out of the cycle through loop.
    EXPECT_EQ(paths, QSet<QString>({"a.txt", "tmpvol/", "tmpvol/inside.txt", "kernel/", "loop/"}));
}

}  // namespace
