#pragma once

// Shared by the search index benchmarks: resident memory, an independent
// check of search answers (so a wrong answer never yields a figure), and the
// steps of filling an index: a generated tree, a crawl, writing the database
// and loading it back as a warm start does.

#include "search/crawl/Crawler.h"
#include "search/database/SearchIndexDatabase.h"
#include "search/database/WarmLoadRounds.h"
#include "search/index/IndexEdit.h"
#include "search/index/NameFold.h"
#include "search/index/SearchIndex.h"
#include "search/store/BuildFlow.h"
#include "services/scheduling/SerialExecutor.h"

#include "support/BlockingStreamReader.h"

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

// Resident memory of the process, after handing freed heap pages back, so
// the figure is what the data holds rather than what malloc keeps around.
inline qint64 residentBytes()
{
    malloc_trim(0);
    QFile statm("/proc/self/statm");
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * sysconf(_SC_PAGESIZE) : 0;
}

// The median of timed runs.
inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The number of live entries whose folded name contains the folded query,
// counted the plain way.
inline qint64 countMatches(const SearchIndex &index, const QString &query)
{
    const QByteArray q = foldName(query).utf8;
    const NamePool &names = index.names();
    std::vector<bool> nameMatches(std::size_t(names.count()));
    for (qint32 id = 0; id < names.count(); ++id) {
        const QByteArrayView folded = names.folded(id);
        nameMatches[std::size_t(id)] = std::string_view(folded.data(), std::size_t(folded.size()))
                                           .find(std::string_view(q.data(), std::size_t(q.size())))
            != std::string_view::npos;
    }
    qint64 count = 0;
    for (qint32 id = 0; id < index.entryCount(); ++id) {
        if (!index.isTombstoned(id) && nameMatches[std::size_t(index.entry(id).nameID)])
            ++count;
    }
    return count;
}

// What is wrong with `hits` as the answer to `query` with `limit`, or "".
inline QString checkHits(const SearchIndex &index, const QString &query, int limit,
                         const QList<SearchHit> &hits)
{
    const qint64 expected = std::min<qint64>(limit, countMatches(index, query));
    if (hits.size() != expected)
        return QString("%1 hits, expected %2").arg(hits.size()).arg(expected);
    const QByteArray q = foldName(query).utf8;
    for (const SearchHit &hit : hits) {
        if (!foldName(hit.name).utf8.contains(q) || !hit.url.endsWith(hit.name))
            return "a hit that does not match: " + hit.url;
    }
    return {};
}

// Makes a tree of `topFolders` folders of 50 folders of 199 empty files
// below `root` (which must not exist yet) and returns its entry count below
// the root: 200,020 for 20 folders.
inline qint64 makeGeneratedTree(const QString &root, int topFolders = 20)
{
    constexpr int subFolders = 50;
    constexpr int filesPerFolder = 199;
    for (int top = 0; top < topFolders; ++top) {
        for (int sub = 0; sub < subFolders; ++sub) {
            const QString folder = QString("%1/dir-%2/sub-%3").arg(root).arg(top).arg(sub);
            QDir().mkpath(folder);
            const QByteArray prefix = QFile::encodeName(folder) + "/file-";
            for (int file = 0; file < filesPerFolder; ++file) {
                const QByteArray path = prefix + QByteArray::number(file) + ".txt";
                const int fd = ::open(path.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
                if (fd >= 0)
                    ::close(fd);
            }
        }
    }
    return topFolders + qint64(topFolders) * subFolders * (1 + filesPerFolder);
}

// Crawls `root` as the store's crawl does (batches of 2000, at most four
// waiting), handing each batch to `consume` on this thread; returns the
// number of batches. `workers` 0 picks the store's default.
template<typename Consume>
qint64 crawlEverything(const QString &root, int workers, Consume consume)
{
    auto stream = CrawlStream::create(4);
    Crawler::Options options;
    options.workers = workers;
    Crawler crawler(root, {}, options);
    std::thread producer([&] { crawler.run(*stream); });
    qint64 batches = 0;
    while (std::optional<RawEntryBatch> batch = takeBlocking(*stream)) {
        consume(std::move(*batch));
        ++batches;
    }
    producer.join();
    return batches;
}

// The batches' entries in one list, in order.
inline QList<RawEntry> concatenated(std::vector<RawEntryBatch> batches)
{
    QList<RawEntry> all;
    for (RawEntryBatch &batch : batches)
        std::move(batch.begin(), batch.end(), std::back_inserter(all));
    return all;
}

// Hands a crawled batch to the index in the store's slices.
inline void ingestAsTheStore(SearchIndex &index, const RawEntryBatch &batch)
{
    for (qsizetype at = 0; at < batch.size(); at += BuildFlow::ingestSlice)
        applyIndexEdit(index, {IndexEdit::Ingest {batch.mid(at, BuildFlow::ingestSlice)}});
}

// Writes the entries in the crawl's batches of 2000, one transaction each.
inline void writeDatabase(const QString &file, const QList<RawEntry> &entries)
{
    SearchIndexDatabase db(file);
    constexpr qsizetype batchSize = 2000;
    for (qsizetype start = 0; start < entries.size(); start += batchSize)
        db.upsertEntries(entries.mid(start, batchSize));
}

// Reads every row in the warm load's pages from the front of the table,
// handing each page to `take`; returns the row count.
template<typename Take>
qint64 readAllPages(SearchIndexDatabase &db, Take take)
{
    qint64 rows = 0;
    std::optional<QString> after;
    for (;;) {
        SearchIndexDatabase::RowPage page = db.loadRows(after, BuildFlow::warmLoadPageSize);
        if (page.isEmpty())
            return rows;
        rows += page.size();
        after = page.row(page.size() - 1).path;
        take(std::move(page));
    }
}

// Loads every row into `index` as the store's warm start does: each round
// reads a page from either end of the table (or, once a load has stored
// where the table's middle is, of either half), each on a connection and a
// thread of its own, while the index takes the round before; then stores
// where the next load splits and the room the names took. Returns the row
// count. `storedRows` is the table's row count, which the store reads before
// it decides to load.
inline qint64 warmLoad(SearchIndexDatabase &db, SearchIndex &index, qint64 storedRows)
{
    index.reserve(storedRows, db.loadNameExtent());
    const std::optional<QString> split = db.loadSplit();
    std::vector<std::unique_ptr<SearchIndexDatabase>> others;
    for (int i = split ? WarmLoadRounds::kMostConnections - 1 : 1; i > 0; --i)
        others.push_back(db.openAnother());
    std::vector<SearchIndexDatabase *> connections {&db};
    for (const std::unique_ptr<SearchIndexDatabase> &other : others)
        connections.push_back(other.get());
    std::vector<std::unique_ptr<SerialExecutor>> readers;
    for (std::size_t i = 0; i < connections.size(); ++i)
        readers.push_back(std::make_unique<SerialExecutor>());

    WarmLoadRounds rounds(BuildFlow::warmLoadPageSize, int(connections.size()), split);
    // Each reader plans the page it read, as the store's readers do.
    const auto startRound = [&] {
        std::vector<std::future<PlannedRows>> round;
        for (WarmLoadRounds::Read &read : rounds.reads()) {
            auto page = std::make_shared<std::promise<PlannedRows>>();
            round.push_back(page->get_future());
            SearchIndexDatabase *db = connections[std::size_t(read.connection)];
            readers[std::size_t(read.connection)]->post([page, db, read, size = rounds.pageSize()] {
                try {
                    page->set_value(PlannedRows::of(read.fromTheFront
                                                        ? db->loadRows(read.bound, size)
                                                        : db->loadRowsBefore(read.bound, size)));
                } catch (...) {
                    page->set_exception(std::current_exception());
                }
            });
        }
        return round;
    };
    qint64 rows = 0;
    for (std::vector<std::future<PlannedRows>> round = startRound();;) {
        std::vector<PlannedRows> pages;
        for (std::future<PlannedRows> &page : round)
            pages.push_back(page.get());
        std::vector<PlannedRows> taken = rounds.take(std::move(pages));
        if (!rounds.isDone())
            round = startRound();
        for (PlannedRows &page : taken) {
            rows += page.rows.size();
            applyIndexEdit(index,
                           {IndexEdit::InsertRows {std::move(page.rows), std::move(page.plan)}});
        }
        if (rounds.isDone())
            break;
    }
    if (rounds.nextSplit() != split)
        db.storeLoadSplit(rounds.nextSplit());
    db.storeNameExtent(index.names().extent());
    return rows;
}

// The lines `command` prints for the tree at `root`, counted by wc -l; none
// when the program is not installed or the command fails. The path reaches
// the shell as a positional parameter ($1), never as part of the script.
inline std::optional<qint64> countOutputLines(const QString &program, const QString &command,
                                              const QString &root)
{
    if (QStandardPaths::findExecutable(program).isEmpty())
        return std::nullopt;
    QProcess process;
    process.start("sh", {"-c", command + " | wc -l", "sh", root});
    if (!process.waitForFinished(-1) || process.exitCode() != 0)
        return std::nullopt;
    return process.readAllStandardOutput().trimmed().toLongLong();
}
