// Checks the fast search against a plain, literal implementation of the
// ranked search on random corpora, random index changes and random queries,
// typed letter by letter and edited; and the building of the tree against a
// plain recursive insertion.

#include "search/index/NameFold.h"
#include "search/index/SearchIndex.h"

#include "model/basics/Text.h"
#include "model/files/Paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>

namespace {

// The ranked search step by step: candidates in memo or id order, a byte
// comparison at every offset, a heap of the best `limit` whose top is the
// worst kept survivor, and the memo of every match. Ties on all four ranking
// keys are broken by entry id (the lower first).
class ReferenceSearch {
public:
    void clearMemo()
    {
        m_lastQuery.clear();
        m_lastIDs.clear();
        m_memoSpineCount = 0;
    }

    std::optional<QList<SearchHit>> search(const SearchIndex &index, const QString &query,
                                           int limit, const SearchIndex::CancelCheck &cancelled)
    {
        if (query.isEmpty() || limit <= 0)
            return QList<SearchHit> {};
        const QByteArray q = foldName(query).utf8;
        const bool anyTombstone = index.tombstoneCount() > 0;
        std::vector<std::pair<qint64, qint32>> candidates;  // (counter, id)
        qint32 from = 0;
        if (!m_lastQuery.isEmpty() && textHasPrefix(query, m_lastQuery)) {
            for (std::size_t i = 0; i < m_lastIDs.size(); ++i)
                candidates.emplace_back(qint64(i), m_lastIDs[i]);
            from = m_memoSpineCount;
        }
        for (qint32 id = from; id < index.entryCount(); ++id)
            candidates.emplace_back(id, id);

        std::vector<Survivor> heap;
        std::vector<qint32> matched;
        for (const auto &[counter, id] : candidates) {
            if (counter % 8192 == 0 && cancelled && cancelled())
                return std::nullopt;
            if (anyTombstone && index.isTombstoned(id))
                continue;
            const IndexEntry entry = index.entry(id);
            const QString name = index.names().name(entry.nameID);
            const QByteArray folded = foldName(name).utf8;
            const qsizetype start = matchStart(folded, q);
            if (start < 0)
                continue;
            matched.push_back(id);
            int quality = 0;
            if (start == 0)
                quality = 2;
            else if (QByteArray(" -./_").contains(folded[start - 1]))
                quality = 1;
            const Survivor s {quality, start, graphemeCount(QString::fromUtf8(folded)),
                              name,    id,    entry.isDirectory()};
            if (heap.size() < std::size_t(limit)) {
                heap.push_back(s);
                siftUp(heap, heap.size() - 1);
            } else if (before(s, heap[0])) {
                heap[0] = s;
                siftDown(heap, 0);
            }
        }
        m_lastQuery = query;
        m_lastIDs = matched;
        m_memoSpineCount = index.entryCount();
        std::stable_sort(heap.begin(), heap.end(), before);
        QList<SearchHit> hits;
        for (const Survivor &s : heap)
            hits.append({index.path(s.id), s.name, s.isDirectory});
        return hits;
    }

    const std::vector<qint32> &lastIDs() const { return m_lastIDs; }

private:
    struct Survivor {
        int quality;
        qsizetype start;
        qsizetype nameLen;
        QString name;
        qint32 id;
        bool isDirectory;
    };

    static qsizetype matchStart(const QByteArray &name, const QByteArray &q)
    {
        for (qsizetype i = 0; i + q.size() <= name.size(); ++i) {
            bool equal = true;
            for (qsizetype k = 0; k < q.size() && equal; ++k)
                equal = name[i + k] == q[k];
            if (equal)
                return i;
        }
        return -1;
    }

    static bool before(const Survivor &a, const Survivor &b)
    {
        if (a.quality != b.quality)
            return a.quality > b.quality;
        if (a.start != b.start)
            return a.start < b.start;
        if (a.nameLen != b.nameLen)
            return a.nameLen < b.nameLen;
        if (const int order = compareScalarValues(a.name, b.name); order != 0)
            return order < 0;
        return a.id < b.id;
    }

    // The top is the worst: a child never ranks after its parent.
    static void siftUp(std::vector<Survivor> &heap, std::size_t i)
    {
        while (i > 0 && before(heap[(i - 1) / 2], heap[i])) {
            std::swap(heap[(i - 1) / 2], heap[i]);
            i = (i - 1) / 2;
        }
    }

    static void siftDown(std::vector<Survivor> &heap, std::size_t i)
    {
        for (;;) {
            std::size_t worse = i;
            for (const std::size_t c : {2 * i + 1, 2 * i + 2}) {
                if (c < heap.size() && before(heap[worse], heap[c]))
                    worse = c;
            }
            if (worse == i)
                return;
            std::swap(heap[i], heap[worse]);
            i = worse;
        }
    }

    QString m_lastQuery;
    std::vector<qint32> m_lastIDs;
    qint32 m_memoSpineCount = 0;
};

// Pieces of names: letters in both cases, accents composed and decomposed,
// separators, letters whose fold changes length or form.
const QStringList kPieces {"a",
                           "A",
                           "b",
                           "re",
                           "Re",
                           "po",
                           "rt",
                           "x",
                           "\u00e9",
                           "e\u0301",
                           "E",
                           "\u00c4",
                           "-",
                           "_",
                           ".",
                           " ",
                           "\u00df",
                           "\u03a3",
                           "\u03c3",
                           "\u03c2",
                           "\u65e5\u672c",
                           "\uac00",
                           "\u1100\u1161",
                           "1",
                           "0",
                           "\U0001F600"};

class Corpus {
public:
    explicit Corpus(unsigned seed)
        : m_random(seed)
    { }

    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }

    QString name()
    {
        QString text;
        for (int n = 1 + pick(4); n > 0; --n)
            text += kPieces[pick(int(kPieces.size()))];
        return text;
    }

    QString path()
    {
        // Few top folders, so names repeat in several places.
        QString p = "/" + kPieces[pick(4)];
        for (int depth = pick(4); depth > 0; --depth)
            p += "/" + (pick(3) == 0 ? kPieces[pick(6)] : name());
        return p;
    }

    // A query as a user might type it: part of a known name in another
    // case, or random pieces.
    QString query(const SearchIndex &index)
    {
        if (index.names().count() > 0 && pick(3) > 0) {
            const QString n = index.names().name(pick(index.names().count()));
            const qsizetype start = pick(int(n.size()));
            QString part = n.mid(start, 1 + pick(int(n.size() - start)));
            return pick(2) ? part.toUpper() : part;
        }
        QString text;
        for (int n = 1 + pick(2); n > 0; --n)
            text += kPieces[pick(int(kPieces.size()))];
        return text;
    }

private:
    std::mt19937 m_random;
};

// One search thread, and a search split in parts of a few entries over three.
const SearchIndex::Split kAlone {1, 1};
const SearchIndex::Split kSplit {3, 1};

void checkRandomCorpus(unsigned seed, SearchIndex::Split split)
{
    Corpus corpus(seed);
    SearchIndex index(split);
    ReferenceSearch reference;
    QStringList known;

    const auto compare = [&](const QString &query, int limit, int cancelAtPoll) {
        int pollsA = 0;
        int pollsB = 0;
        SearchIndex::CancelCheck cancelA;
        SearchIndex::CancelCheck cancelB;
        if (cancelAtPoll > 0) {
            cancelA = [&] { return ++pollsA == cancelAtPoll; };
            cancelB = [&] { return ++pollsB == cancelAtPoll; };
        }
        const QList<SearchHit> hits = index.search(query, limit, cancelA);
        const std::optional<QList<SearchHit>> expected
            = reference.search(index, query, limit, cancelB);
        SCOPED_TRACE(query.toStdString() + " limit " + std::to_string(limit));
        ASSERT_EQ(hits, expected.value_or(QList<SearchHit> {}));
        ASSERT_EQ(pollsA, pollsB);
        ASSERT_EQ(index.lastCandidateIDs(), reference.lastIDs());
    };

    for (int step = 0; step < 300; ++step) {
        switch (corpus.pick(10)) {
        case 0: {
            QList<RawEntry> batch;
            for (int n = corpus.pick(60); n > 0; --n) {
                known.append(corpus.path());
                batch.append({known.back(), {}, corpus.pick(3) == 0});
            }
            index.ingest(batch);
            break;
        }
        case 1:
            if (!known.isEmpty())
                index.tombstoneSubtree(known[corpus.pick(int(known.size()))]);
            break;
        case 2:
            if (!known.isEmpty()) {
                const QString path = known[corpus.pick(int(known.size()))];
                if (index.lookup(path))
                    reference.clearMemo();
                index.restoreRoot(path);
            }
            break;
        case 3:
            if (!known.isEmpty()) {
                index.apply({{known[corpus.pick(int(known.size()))], false, true}});
                reference.clearMemo();
            }
            break;
        default: {
            // Type a query letter by letter, sometimes deleting one.
            const QString query = corpus.query(index);
            const int limit = 1 + corpus.pick(12);
            for (qsizetype n = 1; n <= query.size(); ++n) {
                ASSERT_NO_FATAL_FAILURE(compare(query.left(n), limit, 0));
            }
            if (query.size() > 1) {
                ASSERT_NO_FATAL_FAILURE(compare(query.chopped(1), limit, 0));
            }
            ASSERT_NO_FATAL_FAILURE(compare(query, limit, corpus.pick(3)));
        }
        }
    }
}

class SearchDifferential : public testing::TestWithParam<unsigned> { };

TEST_P(SearchDifferential, EqualsTheReferenceOnRandomCorpora)
{
    checkRandomCorpus(GetParam(), kAlone);
}

TEST_P(SearchDifferential, SplitOverThreadsEqualsTheReferenceOnRandomCorpora)
{
    checkRandomCorpus(GetParam(), kSplit);
}

INSTANTIATE_TEST_SUITE_P(Seeds, SearchDifferential, testing::Range(1u, 13u));

// Cancellation points and the block-wise name matching only show on larger
// indexes: many entries sharing names, some of them tombstoned.
void checkAcrossCancelPoints(SearchIndex::Split split)
{
    Corpus corpus(99);
    SearchIndex index(split);
    ReferenceSearch reference;
    for (int batch = 0; batch < 12; ++batch) {
        QList<RawEntry> entries;
        for (int n = 0; n < 2000; ++n)
            entries.append({corpus.path(), {}, false});
        index.ingest(entries);
    }
    index.tombstoneSubtree("/a");
    for (const char *query : {"r", "re", "rep", "e", "\u00c9", "x", "-a", "\u03c3"}) {
        for (const int cancelAt : {0, 1, 2, 3}) {
            int pollsA = 0;
            int pollsB = 0;
            const auto cancelA = [&] { return ++pollsA == cancelAt; };
            const auto cancelB = [&] { return ++pollsB == cancelAt; };
            const QList<SearchHit> hits = index.search(query, 24, cancelA);
            const auto expected = reference.search(index, query, 24, cancelB);
            EXPECT_EQ(hits, expected.value_or(QList<SearchHit> {})) << query << " " << cancelAt;
            EXPECT_EQ(pollsA, pollsB) << query;
            EXPECT_EQ(index.lastCandidateIDs(), reference.lastIDs()) << query;
        }
    }
}

TEST(SearchDifferentialLarge, EqualsTheReferenceAcrossCancelPoints)
{
    checkAcrossCancelPoints(kAlone);
}

// The parts end at other places than the one thread's blocks, and poll only
// on the searching thread: the polls still come as often, and a cancelled
// search still leaves nothing.
TEST(SearchDifferentialLarge, SplitOverThreadsEqualsTheReferenceAcrossCancelPoints)
{
    checkAcrossCancelPoints(kSplit);
}

// A tree shaped like a real one: a few thousand folders and files whose names
// share words, so that short queries match most names and long ones few;
// accented names composed and decomposed, Japanese names, names repeated in
// many folders, and a tombstoned subtree.
SearchIndex generatedTree(SearchIndex::Split split)
{
    static const QStringList words {"lib",
                                    "Library",
                                    "conf",
                                    "config",
                                    "README",
                                    "read",
                                    "doc",
                                    "docs",
                                    "a",
                                    "src",
                                    "main.c",
                                    "index.js",
                                    "test_",
                                    "Makefile",
                                    "caf\u00e9",
                                    "cafe\u0301",
                                    "\u00c4rger",
                                    "\u65e5\u672c\u8a9e",
                                    "\u30c6\u30b9\u30c8",
                                    "zz"};
    std::mt19937 random(7);
    const auto pick = [&random](qsizetype n) {
        return words[std::uniform_int_distribution<qsizetype>(0, n - 1)(random)];
    };
    QList<RawEntry> entries;
    for (int top = 0; top < 6; ++top) {
        for (int folder = 0; folder < 40; ++folder) {
            const QString dir = QString("/g%1/%2-%3").arg(top).arg(pick(words.size())).arg(folder);
            entries.append({dir, {}, true});
            for (int file = 0; file < 90; ++file) {
                const QString name = file % 3 == 0 ? pick(words.size())
                                                   : pick(words.size()) + QString::number(file)
                        + (file % 2 ? "." + pick(8) : QString());
                entries.append({dir + "/" + name, {}, false});
            }
        }
    }
    SearchIndex index(split);
    index.ingest(entries);
    index.tombstoneSubtree("/g5");
    return index;
}

struct EquivalenceCase {
    QString query;
    int limit;

    friend void PrintTo(const EquivalenceCase &c, std::ostream *out)
    {
        *out << c.query.toStdString() << " limit " << c.limit;
    }
};

class SearchEquivalence : public testing::TestWithParam<EquivalenceCase> { };

void checkAgainstExhaustiveSearch(SearchIndex &index, const EquivalenceCase &c);

// The ranked pass gives the hits, in the order, that the exhaustive search
// gives, and remembers every match: as a fresh search, typed letter by
// letter, and typed on after entries came, went and came back between two
// letters; on one thread, and split over three.
TEST_P(SearchEquivalence, EqualsTheExhaustiveSearchOnAGeneratedTree)
{
    static SearchIndex alone = generatedTree(kAlone);
    static SearchIndex split = generatedTree(kSplit);
    for (SearchIndex *tree : {&alone, &split}) {
        SCOPED_TRACE(tree == &split ? "split" : "alone");
        checkAgainstExhaustiveSearch(*tree, GetParam());
    }
}

void checkAgainstExhaustiveSearch(SearchIndex &index, const EquivalenceCase &c)
{
    const auto &[query, limit] = c;
    ReferenceSearch reference;
    const auto compare = [&](const QString &text, bool readMemo) {
        SCOPED_TRACE(text.toStdString());
        const QList<SearchHit> hits = index.search(text, limit);
        ASSERT_EQ(hits, reference.search(index, text, limit, {}).value());
        if (readMemo) {
            ASSERT_EQ(index.lastCandidateIDs(), reference.lastIDs());
        }
    };
    const auto forget = [&] {
        index.apply({});
        reference.clearMemo();
    };

    forget();
    ASSERT_NO_FATAL_FAILURE(compare(query, true));
    // Reading the memo may turn it into another form, so only some letters
    // read it.
    forget();
    for (qsizetype n = 1; n <= query.size(); ++n)
        ASSERT_NO_FATAL_FAILURE(compare(query.left(n), n % 2));

    // Entries go, come back and come between two letters: once reading the
    // memo after every change, once only at the end (and then with the
    // folder gone from the start, so that the first change brings an entry
    // back).
    const std::function<void(qsizetype)> changes[] {
        [&](qsizetype) { index.tombstoneSubtree("/g1"); },
        [&](qsizetype) { index.upsert("/g1/again/" + query, false); },
        [&](qsizetype n) {
            index.insert(QString("/g0/new/%1%2").arg(query).arg(n), std::nullopt, false);
        }};
    for (const bool readMemo : {true, false}) {
        index.restoreRoot("/g1");
        if (!readMemo)
            index.tombstoneSubtree("/g1");
        forget();
        for (qsizetype n = 1; n <= query.size(); ++n) {
            ASSERT_NO_FATAL_FAILURE(compare(query.left(n), false));
            changes[(n - (readMemo ? 1 : 0)) % 3](n);
            if (readMemo) {
                ASSERT_EQ(index.lastCandidateIDs(), reference.lastIDs()) << n;
            }
        }
        ASSERT_EQ(index.lastCandidateIDs(), reference.lastIDs());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Queries, SearchEquivalence,
    testing::Values(EquivalenceCase {"a", 100}, EquivalenceCase {"e", 100},
                    EquivalenceCase {"A", 1}, EquivalenceCase {"re", 100},
                    EquivalenceCase {"RE", 7}, EquivalenceCase {".c", 100},
                    EquivalenceCase {"lib", 100}, EquivalenceCase {"LIBRARY", 100},
                    EquivalenceCase {"config", 100}, EquivalenceCase {"caf\u00e9", 100},
                    EquivalenceCase {"e\u0301", 100}, EquivalenceCase {"\u00e4r", 100},
                    EquivalenceCase {"\u65e5\u672c", 100}, EquivalenceCase {"\u30c6", 100},
                    EquivalenceCase {"1.", 100}, EquivalenceCase {"zzqx", 100},
                    EquivalenceCase {"main.c9", 100}, EquivalenceCase {"a", 5000}),
    [](const testing::TestParamInfo<EquivalenceCase> &info) {
        return "q" + std::to_string(info.index);
    });

// The tree as plain recursive insertion builds it: each path's parent
// inserted first (as a folder), entries keyed by parent and exact name text.
class ReferenceTree {
public:
    struct Entry {
        QString name;
        qint32 parent;
        bool isDirectory;
    };

    qint32 insert(const QString &path, const std::optional<QString> &name, bool isDirectory)
    {
        // "/" and a path without "/" are top entries; else the parent is the
        // text before the last "/" ("/" for a path like "/a").
        qint32 parent = -1;
        QString last = path;
        const qsizetype slash = path.lastIndexOf(u'/');
        if (path != u"/" && slash >= 0) {
            parent = insert(path.left(std::max<qsizetype>(slash, 1)), std::nullopt, true);
            last = path.mid(slash + 1);
        }
        const auto key = std::make_pair(parent, name.value_or(last));
        if (const auto found = m_children.find(key); found != m_children.end())
            return found->second;
        const auto id = qint32(m_entries.size());
        m_entries.push_back({key.second, parent, isDirectory});
        m_children.emplace(key, id);
        return id;
    }

    const std::vector<Entry> &entries() const { return m_entries; }

private:
    std::map<std::pair<qint32, QString>, qint32> m_children;
    std::vector<Entry> m_entries;
};

void expectSameTree(const SearchIndex &index, const ReferenceTree &reference)
{
    const std::vector<ReferenceTree::Entry> &expected = reference.entries();
    ASSERT_EQ(index.entryCount(), qint32(expected.size()));
    for (qint32 id = 0; id < index.entryCount(); ++id) {
        const IndexEntry entry = index.entry(id);
        EXPECT_EQ(index.names().name(entry.nameID), expected[std::size_t(id)].name) << id;
        EXPECT_EQ(entry.parentID, expected[std::size_t(id)].parent) << id;
        EXPECT_EQ(entry.isDirectory(), expected[std::size_t(id)].isDirectory) << id;
    }
}

// Paths with repeated, empty, "." and ".." components, with and without a
// leading and a trailing "/", in accented spellings composed and decomposed.
QString treePath(Corpus &corpus)
{
    static const QStringList parts {"a", "b", "bc", "\u00e9", "e\u0301", ".", "..", "", "x y"};
    QString path = corpus.pick(5) ? QString("/") : QString();
    for (int n = corpus.pick(5); n >= 0; --n)
        path += parts[corpus.pick(int(parts.size()))] + (n > 0 ? "/" : "");
    return corpus.pick(8) ? path : path + "/";
}

class TreeDifferential : public testing::TestWithParam<unsigned> { };

// Every way into the tree (a path and optional name as text or as UTF-8, a
// crawled batch) gives the entries, ids and parents that plain recursive
// insertion gives, however the paths jump between folders.
TEST_P(TreeDifferential, EqualsRecursiveInsertion)
{
    Corpus corpus(GetParam());
    SearchIndex index;
    ReferenceTree reference;
    for (int step = 0; step < 400; ++step) {
        const QString path = treePath(corpus);
        const bool isDirectory = corpus.pick(2);
        SCOPED_TRACE(path.toStdString());
        switch (corpus.pick(4)) {
        case 0:
            ASSERT_EQ(index.insert(path, std::nullopt, isDirectory),
                      reference.insert(path, std::nullopt, isDirectory));
            break;
        case 1: {
            const QString name = corpus.name();
            ASSERT_EQ(index.insert(path, name, isDirectory),
                      reference.insert(path, name, isDirectory));
            break;
        }
        case 2: {
            const QString name = corpus.pick(2) ? corpus.name() : path.section('/', -1);
            ASSERT_EQ(index.insertUtf8(path.toUtf8(), name.toUtf8(), isDirectory),
                      reference.insert(path, name, isDirectory));
            break;
        }
        default:
            index.ingest({{path, {}, isDirectory}});
            reference.insert(standardizedPath(path), std::nullopt, isDirectory);
        }
    }
    expectSameTree(index, reference);
}

// Rows read back from the database, a page at a time, give what recursive
// insertion of the same rows one by one gives: sorted as the database hands
// them out or in any order, in a page large enough that its names are
// interned on a second thread or in a small one, and into an index that
// already holds entries.
TEST_P(TreeDifferential, RowPagesEqualRecursiveInsertion)
{
    Corpus corpus(GetParam());
    SearchIndex index;
    ReferenceTree reference;
    index.insert(QStringLiteral("/a/b/c"), std::nullopt, true);
    reference.insert(QStringLiteral("/a/b/c"), std::nullopt, true);
    struct Row {
        QByteArray path;
        QByteArray name;
        bool isDirectory;
    };
    for (const auto &[rowCount, sorted] : {std::pair {1500, true}, std::pair {1500, false},
                                           std::pair {100, true}, std::pair {3000, true}}) {
        std::vector<Row> rows;
        for (int i = 0; i < rowCount; ++i) {
            const QString path = treePath(corpus);
            const QString name = corpus.pick(3) ? path.section('/', -1) : corpus.name();
            rows.push_back({path.toUtf8(), name.toUtf8(), corpus.pick(2) == 0});
        }
        if (sorted) {
            std::sort(rows.begin(), rows.end(),
                      [](const Row &a, const Row &b) { return a.path < b.path; });
        }
        SearchIndexDatabase::RowPage page;
        for (const Row &row : rows) {
            page.append(row.path, row.name, row.isDirectory);
            reference.insert(QString::fromUtf8(row.path), QString::fromUtf8(row.name),
                             row.isDirectory);
        }
        index.insertRows(page);
    }
    expectSameTree(index, reference);
}

INSTANTIATE_TEST_SUITE_P(Seeds, TreeDifferential, testing::Range(1u, 9u));

}  // namespace
