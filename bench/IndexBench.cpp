// index_bench: the search index on a real list of paths.
//
//   index_bench --paths FILE [--queries FILE] [--repeat N]
//
// --paths   one absolute path per line, a trailing "/" marking a folder;
//           ingested in batches of 2000, as a crawl hands them over.
// --queries one query per line (default: a built-in set). Each runs --repeat
//           times (default 20) as a full pass with limit 100, and as typed
//           letter by letter, timing the last letter (the previous letters'
//           matches are remembered, so it examines only those).
//
// Prints tab-separated lines:
//   entries N / names N / insert_ms X / bytes_per_entry X (resident memory
//   growth over the entry count) / query TEXT hits median_us typing_median_us
// Every answer is checked against a plain count first; a wrong one ends the
// run with exit status 1 and no figure for it.

#include "IndexBenchSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kLimit = 100;
constexpr qsizetype kBatch = 2000;

const QStringList kDefaultQueries {"a",        "re",    "doc",      "read",
                                   "main.c",   "index", "index.js", "test_",
                                   "makefile", "zzqx",  ".git",     "node_modules"};

void print(const QString &line)
{
    std::fputs(qPrintable(line + "\n"), stdout);
    std::fflush(stdout);
}

[[noreturn]] void fail(const QString &message)
{
    std::fputs(qPrintable("index_bench: " + message + "\n"), stderr);
    std::exit(1);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Ingests the file's paths; returns the milliseconds spent in the index.
double ingestFile(SearchIndex &index, const QString &file)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        fail("cannot read " + file + ": " + in.errorString());
    QList<RawEntry> batch;
    batch.reserve(kBatch);
    QElapsedTimer timer;
    qint64 nanoseconds = 0;
    const auto flush = [&] {
        timer.start();
        index.ingest(batch);
        nanoseconds += timer.nsecsElapsed();
        batch.clear();
    };
    while (!in.atEnd()) {
        QString path = QString::fromUtf8(in.readLine());
        while (path.endsWith('\n') || path.endsWith('\r'))
            path.chop(1);
        if (path.isEmpty())
            continue;
        const bool isDirectory = path.size() > 1 && path.endsWith('/');
        if (isDirectory)
            path.chop(1);
        batch.append({path, path.section('/', -1), isDirectory});
        if (batch.size() == kBatch)
            flush();
    }
    flush();
    return double(nanoseconds) / 1e6;
}

QStringList readQueries(const QString &file)
{
    if (file.isEmpty())
        return kDefaultQueries;
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        fail("cannot read " + file + ": " + in.errorString());
    QStringList queries;
    for (const QString &line : QString::fromUtf8(in.readAll()).split('\n')) {
        if (!line.isEmpty())
            queries.append(line);
    }
    return queries;
}

double microseconds(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e3;
}

void runQuery(SearchIndex &index, const QString &query, int repeat)
{
    std::vector<double> full;
    std::vector<double> typed;
    QList<SearchHit> hits;
    for (int r = 0; r < repeat; ++r) {
        index.apply({});  // forget the last query: a full pass
        QElapsedTimer timer;
        timer.start();
        hits = index.search(query, kLimit);
        full.push_back(microseconds(timer));
    }
    if (const QString problem = checkHits(index, query, kLimit, hits); !problem.isEmpty())
        fail("query \"" + query + "\": " + problem);
    for (int r = 0; r < repeat && query.size() > 1; ++r) {
        index.apply({});
        for (qsizetype n = 1; n < query.size(); ++n)
            index.search(query.left(n), kLimit);
        QElapsedTimer timer;
        timer.start();
        const QList<SearchHit> last = index.search(query, kLimit);
        typed.push_back(microseconds(timer));
        if (last != hits)
            fail("query \"" + query + "\": typed letter by letter, the hits differ");
    }
    print(QString("query\t%1\t%2\t%3\t%4")
              .arg(query)
              .arg(hits.size())
              .arg(median(full), 0, 'f', 1)
              .arg(typed.empty() ? QString("-") : QString::number(median(typed), 'f', 1)));
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QString pathsFile;
    QString queriesFile;
    int repeat = 20;
    const QStringList args = app.arguments();
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString value = i + 1 < args.size() ? args[i + 1] : QString();
        if (args[i] == "--paths")
            pathsFile = value;
        else if (args[i] == "--queries")
            queriesFile = value;
        else if (args[i] == "--repeat")
            repeat = std::max(1, value.toInt());
        else
            fail("usage: index_bench --paths FILE [--queries FILE] [--repeat N]");
        ++i;
    }
    if (pathsFile.isEmpty())
        fail("usage: index_bench --paths FILE [--queries FILE] [--repeat N]");

    const QStringList queries = readQueries(queriesFile);
    const qint64 before = residentBytes();
    SearchIndex index;
    const double insertMs = ingestFile(index, pathsFile);
    const qint64 grown = residentBytes() - before;
    print(QString("entries\t%1").arg(index.entryCount()));
    print(QString("names\t%1").arg(index.names().count()));
    print(QString("insert_ms\t%1").arg(insertMs, 0, 'f', 1));
    print(QString("bytes_per_entry\t%1")
              .arg(index.entryCount() ? double(grown) / index.entryCount() : 0.0, 0, 'f', 1));
    for (const QString &query : queries)
        runQuery(index, query, repeat);
    return 0;
}
