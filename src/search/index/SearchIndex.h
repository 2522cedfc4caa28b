#pragma once

#include "model/search/IndexChange.h"
#include "model/search/IndexEntry.h"
#include "model/search/RawEntry.h"
#include "model/search/SearchHit.h"
#include "search/database/SearchIndexDatabase.h"
#include "search/index/BitVector.h"
#include "search/index/IdHashTable.h"
#include "search/index/NamePool.h"
#include "search/index/RowPlan.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class SerialExecutor;
class WorkerGang;

// Every path the file search has seen, in memory: the crawled files and
// folders and every folder above them, as a tree of small entries below one
// top entry named "/", each naming its parent entry and its name in a pool of
// distinct names. Paths that disappear are tombstoned, never removed. Answers
// ranked substring searches over the case- and diacritic-folded names.
//
// Paths and names are identified by their exact text (two spellings of one
// accented name are two files on Linux); canonical equivalence applies only
// to the search fold and to the ranking's name order.
//
// A single-threaded class to its owner, who runs every call on one serial
// executor (within the call, inserting a large page of stored rows borrows a
// second thread for the names, and a large search the threads of its gang).
// Entry ids are dense from 0 in creation order, and a parent is always
// created before its children, so ids decrease walking up. An entry never
// changes once created (its name, parent and folder flag stay as first
// inserted).
class SearchIndex {
public:
    struct BuildState {
        enum class Kind { empty, building, ready };
        Kind kind = Kind::empty;
        qint64 indexed = 0;  // for building: the entry count

        static BuildState empty() { return {}; }
        static BuildState building(qint64 indexed) { return {Kind::building, indexed}; }
        static BuildState ready() { return {Kind::ready, 0}; }
        friend bool operator==(const BuildState &, const BuildState &) = default;
    };

    // Polled during a search; true ends it with no hits.
    using CancelCheck = std::function<bool()>;

    static constexpr qint32 kNone = -1;
    // A search polls for cancellation before every 8192nd candidate.
    static constexpr qint32 kCancelInterval = 8192;

    // How a search over many entries is split over threads: up to `threads`
    // parts (the searching thread's among them), none of fewer than
    // `smallestPart` entries or names.
    struct Split {
        int threads = 1;
        qint32 smallestPart = 1;

        // Half the cores, at most four: typing goes on meanwhile, and the
        // changes the file system reports are checked on threads of their
        // own (with six, letters were answered a little sooner, but a new
        // file became findable later).
        static Split standard();
    };

    SearchIndex();
    explicit SearchIndex(Split split);
    ~SearchIndex();
    SearchIndex(SearchIndex &&) noexcept;
    SearchIndex &operator=(SearchIndex &&) noexcept;

    BuildState state() const { return m_state; }
    // Ready ends the building: the thread that helped with it goes.
    void setState(BuildState state);

    // Makes sure the entry of `path` exists, creating the missing folders
    // above it, and returns its id. `name` defaults to the path's last
    // component. An existing entry is returned unchanged (its folder flag is
    // not updated). kNone when the index is full (2^31 entries or names).
    qint32 insert(const QString &path, const std::optional<QString> &name, bool isDirectory);
    // The same for a path and a name given as UTF-8, as the database holds
    // them.
    qint32 insertUtf8(QByteArrayView path, QByteArrayView name, bool isDirectory);
    // Makes room for `entries` entries in all: a warm start knows how many
    // rows it is about to insert, and, once a load or crawl stored it, how
    // much room their names take (`names`).
    void reserve(qsizetype entries, const std::optional<NameExtent> &names = std::nullopt);
    // Inserts rows read back from the database as insertUtf8 would one by
    // one, with the same ids. A large page has its names interned on a
    // second thread meanwhile: a warm start inserts every stored row.
    // `plan`, when given, is the page's (see RowPlan).
    void insertRows(const SearchIndexDatabase::RowPage &rows, const RowPlan *plan = nullptr);
    // The entry of `path`, creating nothing.
    std::optional<qint32> lookup(const QString &path) const;
    // The path of an entry, "/" for the top entry (and for -1).
    QString path(qint32 id) const;
    // The entries directly below an entry, tombstoned ones included.
    std::vector<qint32> children(qint32 id) const;

    // Inserts crawled entries and sets the state to building with the entry
    // count. Tombstones stay: only upsert and restoreRoot clear them.
    void ingest(const QList<RawEntry> &batch);
    // Applies file-system changes in order, then clears the query memo. A
    // rename whose path exists on disk is an insertion, otherwise a removal;
    // a change that asks for a subtree rescan is left to the caller.
    void apply(const QList<IndexChange> &changes);
    // Inserts a path and clears the tombstones of its entry and of every
    // folder above it (not of the entries below it).
    void upsert(const QString &path, bool isDirectory);
    // Tombstones the entry of a standardized path and everything below it;
    // an unknown path does nothing.
    void tombstoneSubtree(const QString &path);
    // A volume went away: tombstones its subtree, and clears the memo in any case.
    void removeRoot(const QString &path);
    // A volume came back: clears the tombstones of its subtree and the memo;
    // an unknown path changes nothing.
    void restoreRoot(const QString &path);

    // At most `limit` hits for the entries whose folded name contains the
    // folded query, best first: a match at the start of the name, then one
    // after a separator (space - . / _), then any other; then the earlier
    // match, the shorter folded name, the name in Unicode scalar order of its
    // composed form, and the lower entry id. Empty for an empty query, a limit
    // below 1, or when `cancelled` answers true (then the memo stays as it was).
    //
    // Remembers the matches, so a query that only adds text at the end (one
    // more letter typed) examines the previous matches and the entries added
    // since instead of every entry.
    QList<SearchHit> search(const QString &query, int limit, const CancelCheck &cancelled = {});

    // Read access for tests and benchmarks.
    qint32 entryCount() const { return qint32(m_nameIDs.size()); }
    IndexEntry entry(qint32 id) const;
    const NamePool &names() const { return m_names; }
    bool isTombstoned(qint32 id) const { return m_tombstoned.test(id); }
    qsizetype tombstoneCount() const { return m_tombstoned.count(); }
    const QString &lastQuery() const { return m_lastQuery; }
    const std::vector<qint32> &lastCandidateIDs() const
    {
        settleMemo();
        return m_lastCandidateIDs;
    }
    qint32 memoSpineCount() const { return m_memoSpineCount; }
    QString lastParentKey() const { return QString::fromUtf8(m_lastParentPath); }
    std::size_t memoryBytes() const;

private:
    // One search's pass over the names and entries (SearchIndexScan.h), and
    // the same pass shared out over threads (SearchIndexSplitSearch.h).
    class Scan;
    class SplitSearch;
    struct Outcome;

    // The search on this thread alone, or split over the gang's: empty once
    // cancelled.
    std::optional<Outcome> searchAlone(QByteArrayView folded, int limit, bool refines, bool byName,
                                       const CancelCheck &cancelled);
    std::optional<Outcome> splitSearch(QByteArrayView folded, int limit, bool refines, bool byName,
                                       int slots, const CancelCheck &cancelled);
    // Makes the gang unless there is one; false when the system has no
    // threads to give (the searches then stay on one).
    bool makeGang();
    void prepareSearches();
    std::vector<qint32> takeSpareList(std::size_t wanted);
    void keepSpareList(std::vector<qint32> &&list) noexcept;

    // The key hash of a stored entry, (parent, name).
    quint64 storedChildHash(qint32 id) const;
    // The entry of (parent, name), or kNone.
    qint32 child(qint32 parent, qint32 nameID) const;
    // The entry of (parent, name), created with the folder flag given when
    // there is none; kNone when the index is full.
    qint32 childOrAppend(qint32 parent, qint32 nameID, bool isDirectory);
    qint32 insertPath(QByteArrayView path, std::optional<QByteArrayView> name, bool isDirectory);
    // Links rows whose names a RowNaming interns meanwhile; returns how many
    // it linked (fewer once the index or its names are full).
    qsizetype linkNamedRows(const SearchIndexDatabase::RowPage &rows, const RowPlan &plan);
    qint32 resolveParent(QByteArrayView parentPath);
    // Standardizes a path and inserts it, its name taken from the path.
    qint32 insertStandardized(const QString &path, bool isDirectory);
    void setSubtree(qint32 top, bool tombstoned);
    void clearMemo();
    // Lists the matches of a memo kept by name, before the tombstones they
    // were taken with change.
    void settleMemo() const;

    BuildState m_state;
    NamePool m_names;
    // The entries, by id, as parallel arrays: the search reads only the names.
    std::vector<qint32> m_nameIDs;
    std::vector<qint32> m_parentIDs;  // kNone for a top entry
    // Children as a list through the parent: a subtree is tombstoned or
    // restored in time proportional to its size.
    std::vector<qint32> m_firstChild;
    std::vector<qint32> m_nextSibling;
    BitVector m_isDirectory;
    // Per block of kCancelInterval entries: the largest name id among them,
    // so a full search knows how far to match names before walking the block.
    std::vector<qint32> m_blockTopName;
    IdHashTable m_children;  // (parent, name) -> entry
    // The parent path the last insertion resolved, as UTF-8, with the entry
    // of each folder on it: (length of the folder's path, entry), outermost
    // first. Entries of one folder find their parent by one comparison, and
    // the next folder resolves only the part of its path that differs.
    QByteArray m_lastParentPath;
    std::vector<std::pair<qsizetype, qint32>> m_lastParentChain;
    std::vector<qsizetype> m_levels;  // scratch for resolveParent
    QByteArray m_utf8;  // scratch for paths given as text
    BitVector m_tombstoned;
    // Interns the names of large pages of rows beside this thread; made at
    // the first such page, and kept while the index is being built.
    std::unique_ptr<SerialExecutor> m_namingWorker;

    // The query memo of the last completed search: every entry that matched,
    // in scan order, below the spine count. Listed, or, when most entries
    // matched, kept as the states its names had (the matching names' entries
    // below the spine that are not tombstoned) and listed when asked for.
    // The states are kept with a list too: the name of every remembered
    // match has a matching state there, so typing on matches only those.
    QString m_lastQuery;
    mutable std::vector<qint32> m_lastCandidateIDs;
    qint32 m_memoSpineCount = 0;
    mutable bool m_memoByName = false;
    std::vector<quint8> m_memoStates;
    qint64 m_memoNameCount = 0;  // names matched, with a memo kept by name

    // Per name, during one search: whether and how well it matches.
    std::vector<quint8> m_nameMatch;
    // Lists of matches kept, emptied, from one search to the next, at most
    // one a thread and one to put them together in: a search that lists
    // many matches writes into memory written before, not into fresh pages
    // that the system maps one by one as they are first written. Made ready
    // with the index, so that the first searches find them too: about two
    // and a half bytes an entry.
    std::vector<std::vector<qint32>> m_spareLists;
    Split m_split;
    // Shares large searches; made once the index is ready, or at the first
    // large search.
    std::unique_ptr<WorkerGang> m_gang;
};
