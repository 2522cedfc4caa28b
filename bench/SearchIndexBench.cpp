// The search index on synthetic home folders of 100,000 to 3,000,000
// entries: building it, its memory, and queries of one, two, three and more
// letters, as a full pass and as one more letter typed. Every answer is
// checked against a plain count; a wrong one gives no figure.
//
// For a real path list, and the figures of the closing notes, see
// index_bench (IndexBench.cpp).

#include "IndexBenchSupport.h"

#include <benchmark/benchmark.h>

#include <QSet>

#include <map>
#include <memory>
#include <random>

namespace {

constexpr int kLimit = 100;

const QStringList kWords {
    "report",  "notes",   "draft",   "invoice",   "photo",     "project", "src",      "lib",
    "test",    "main",    "index",   "util",      "config",    "build",   "docs",     "readme",
    "data",    "image",   "video",   "music",     "backup",    "archive", "client",   "server",
    "api",     "model",   "view",    "store",     "search",    "query",   "parser",   "reader",
    "writer",  "cache",   "session", "user",      "account",   "budget",  "letter",   "resume",
    "summary", "slides",  "meeting", "plan",      "design",    "sketch",  "layout",   "theme",
    "style",   "font",    "icon",    "logo",      "release",   "package", "module",   "vendor",
    "assets",  "public",  "private", "shared",    "common",    "core",    "tools",    "scripts",
    "bin",     "include", "tmp",     "Downloads", "Documents", "Desktop", "Pictures", "Movies",
    "Music"};
const QStringList kExtensions {".txt",  ".md",  ".pdf", ".jpg",  ".png",  ".js",   ".ts",  ".py",
                               ".c",    ".h",   ".cpp", ".json", ".html", ".css",  ".go",  ".rs",
                               ".java", ".xml", ".yml", ".sh",   ".docx", ".xlsx", ".mp3", ".mov"};
const QStringList kOthers {"caf\u00e9",  "r\u00e9sum\u00e9", "\u65e5\u672c\u8a9e", "\u00fcber",
                           "na\u00efve", "\u5199\u771f",     "Stra\u00dfe"};

// Entries of a synthetic home folder in crawl order (a folder's entries,
// then its subfolders), as the crawler hands them over in batches.
class SyntheticHome {
public:
    explicit SyntheticHome(qint64 count, unsigned seed)
        : m_random(seed)
        , m_count(count)
    {
        while (qint64(m_entries.size()) < m_count)
            folder("/home/user/" + word() + QString::number(m_entries.size()), 0);
    }

    const QList<RawEntry> &entries() const { return m_entries; }

private:
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }
    const QString &word() { return kWords[pick(int(kWords.size()))]; }

    QString fileName()
    {
        const QString &ext = kExtensions[pick(int(kExtensions.size()))];
        switch (pick(10)) {
        case 0:
        case 1:
        case 2:
            return word() + ext;
        case 3:
        case 4:
            return word() + "_" + word() + ext;
        case 5:
            return word() + "-" + QString::number(pick(100)) + ext;
        case 6:
            return QString("IMG_%1.JPG").arg(pick(10000), 4, 10, QChar('0'));
        case 7: {
            QString hash;
            for (int i = 0; i < 16; ++i)
                hash += QChar("0123456789abcdef"[pick(16)]);
            return hash;
        }
        case 8:
            return word() + " " + word() + " " + QString::number(pick(30)) + ext;
        default:
            return kOthers[pick(int(kOthers.size()))] + QString::number(pick(50)) + ext;
        }
    }

    // Random names repeat within a folder; each path is listed once.
    void add(const QString &path, bool isDirectory)
    {
        if (qint64(m_entries.size()) < m_count && !m_paths.contains(path)) {
            m_paths.insert(path);
            m_entries.append({path, path.section('/', -1), isDirectory});
        }
    }

    void folder(const QString &path, int depth)
    {
        add(path, true);
        for (int n = pick(24); n > 0; --n)
            add(path + "/" + fileName(), false);
        const int folders = depth < 7 ? pick(6 - depth / 2) : 0;
        for (int n = 0; n < folders && qint64(m_entries.size()) < m_count; ++n)
            folder(path + "/" + (pick(4) ? word() : word() + QString::number(pick(20))), depth + 1);
    }

    std::mt19937 m_random;
    qint64 m_count;
    QList<RawEntry> m_entries;
    QSet<QString> m_paths;
};

const SyntheticHome &home(qint64 count)
{
    static std::map<qint64, std::unique_ptr<SyntheticHome>> homes;
    auto &home = homes[count];
    if (!home)
        home = std::make_unique<SyntheticHome>(count, /*seed=*/7);
    return *home;
}

void ingestAll(SearchIndex &index, const QList<RawEntry> &entries)
{
    for (qsizetype i = 0; i < entries.size(); i += 2000)
        index.ingest(entries.mid(i, 2000));
}

SearchIndex &builtIndex(qint64 count)
{
    static std::map<qint64, std::unique_ptr<SearchIndex>> indexes;
    auto &index = indexes[count];
    if (!index) {
        index = std::make_unique<SearchIndex>();
        ingestAll(*index, home(count).entries());
    }
    return *index;
}

void BM_Ingest(benchmark::State &state)
{
    const QList<RawEntry> &entries = home(state.range(0)).entries();
    double bytesPerEntry = 0;
    for (auto _ : state) {
        const qint64 before = residentBytes();
        SearchIndex index;
        ingestAll(index, entries);
        bytesPerEntry = double(residentBytes() - before) / index.entryCount();
        // Every listed path, and "/", "/home" and "/home/user" above them.
        if (index.entryCount() != entries.size() + 3)
            state.SkipWithError("wrong entry count");
    }
    state.counters["bytes_per_entry"] = bytesPerEntry;
    state.SetItemsProcessed(state.iterations() * state.range(0));  // entries per second
}

enum class Pass { full, typedOn };

// A full pass starts without a memo; one more letter typed starts from the
// search for the query without its last letter.
void runSearch(benchmark::State &state, const QString &query, Pass pass)
{
    SearchIndex &index = builtIndex(state.range(0));
    QList<SearchHit> hits;
    for (auto _ : state) {
        state.PauseTiming();
        index.apply({});
        if (pass == Pass::typedOn)
            index.search(query.chopped(1), kLimit);
        state.ResumeTiming();
        hits = index.search(query, kLimit);
        benchmark::DoNotOptimize(hits);
    }
    if (const QString problem = checkHits(index, query, kLimit, hits); !problem.isEmpty())
        state.SkipWithError(qPrintable("wrong answer: " + problem));
    if (pass == Pass::full)
        state.SetItemsProcessed(state.iterations() * index.entryCount());  // entries per second
}

}  // namespace

#define SIZES ->Arg(100'000)->Arg(1'000'000)->Arg(3'000'000)->Unit(benchmark::kMillisecond)

BENCHMARK(BM_Ingest) SIZES->Iterations(1);
BENCHMARK_CAPTURE(runSearch, oneLetter, QString("e"), Pass::full) SIZES;
BENCHMARK_CAPTURE(runSearch, twoLetters, QString("re"), Pass::full) SIZES;
BENCHMARK_CAPTURE(runSearch, threeLetters, QString("doc"), Pass::full) SIZES;
BENCHMARK_CAPTURE(runSearch, longer, QString("report_"), Pass::full) SIZES;
BENCHMARK_CAPTURE(runSearch, accentsFolded, QString("RESUME"), Pass::full) SIZES;
BENCHMARK_CAPTURE(runSearch, noMatch, QString("zqxj"), Pass::full) SIZES;
BENCHMARK_CAPTURE(runSearch, typedThirdLetter, QString("rep"), Pass::typedOn) SIZES;
BENCHMARK_CAPTURE(runSearch, typedFifthLetter, QString("sessi"), Pass::typedOn) SIZES;

BENCHMARK_MAIN();
