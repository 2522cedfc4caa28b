#pragma once

#include "model/files/FileItem.h"
#include "model/lists/Bookmark.h"
#include "model/lists/VisitHistoryEntry.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

// The one case-insensitive subsequence matcher: a query matches a text when
// its characters occur in the text in order, not necessarily next to each
// other. The score favours the start of the text, word starts (after ". _ -
// blank /" or on a capital) and runs of adjacent characters.
//
// Characters are user-perceived characters (grapheme clusters) compared by
// canonical equivalence after full Unicode lower-casing, independent of the
// locale; positions count such characters. The walk is greedy: each query
// character takes the first equal character after the previous one.
//
// Pure functions, run on every keystroke over lists of thousands of names:
// mostly-Latin names are matched without allocating.
namespace FuzzyMatcher {

struct Match {
    qint64 score = 0;
    QList<qint64> positions;  // strictly increasing, one per query character

    friend bool operator==(const Match &, const Match &) = default;
};

template<typename Item>
struct FuzzyHit {
    Item item;
    qint64 score = 0;
    QList<qint64> positions;  // into whichever text won (folder name or path)

    friend bool operator==(const FuzzyHit &, const FuzzyHit &) = default;
};

class PreparedQuery;

// Texts prepared once for being matched against many queries: a folder's
// names, scored on every keystroke of its filter. When each code unit of a
// text is a character of its own (most names), its characters are kept
// lower-cased and normalised, one unit each, with a flag per capital, and
// the units of all such texts lie in one buffer: a query walks them in
// order without case-mapping, splitting or even reading the texts. Other
// texts are walked as `match` walks them.
class Candidates {
public:
    void append(const QString &text);
    // The other's texts after these, in their order.
    void append(const Candidates &other);
    // The other's text at `index` after these, prepared as it is there.
    void append(const Candidates &other, qsizetype index);
    void reserve(qsizetype texts);

    qsizetype size() const { return qsizetype(m_entries.size()); }
    const QString &text(qsizetype index) const { return m_entries[std::size_t(index)].text; }

private:
    friend class Query;
    struct Entry {
        QString text;
        qsizetype offset = 0;  // of its folded units in m_units
        qsizetype length = -1;  // of its folded units; -1: not folded
    };
    std::vector<Entry> m_entries;
    std::vector<char16_t> m_units;
    std::vector<bool> m_capitals;  // per unit in m_units
};

// A query split into its characters once, for matching it against many
// candidates: the filter of a folder view scores every name per keystroke.
class Query {
public:
    explicit Query(const QString &text);

    // The score `match` would give, or none when the query does not match.
    std::optional<qint64> score(const QString &candidate) const;
    // The same score for a prepared text.
    std::optional<qint64> score(const Candidates &candidates, qsizetype index) const;

private:
    std::shared_ptr<const PreparedQuery> m_prepared;  // none for the empty query
};

// Whether every candidate `longer` matches is also matched by `query`: the
// longer query starts with the shorter's characters, so a filter that grows
// by a keystroke need only look at what the shorter one kept. False when the
// added text would merge into the last character (a combining mark).
bool narrows(const QString &query, const QString &longer);

// The match of `query` in `candidate`, or none. The empty query matches
// everything with score 0; the query is never trimmed.
std::optional<Match> match(const QString &candidate, const QString &query);

// The items whose names match, best score first, equal scores by name (NFC
// scalar order), stable. The empty query returns the items unchanged.
QList<FileItem> filter(const QList<FileItem> &items, const QString &query);

// Bookmarks and visited folders ranked by the better match of their folder
// name and their full path (the name wins a tie), best first, equal scores
// by folder name, stable; entries matching neither are dropped. The empty
// query keeps every entry with score 0, in order.
QList<FuzzyHit<Bookmark>> rankBookmarks(const QList<Bookmark> &bookmarks, const QString &query);
QList<FuzzyHit<VisitHistoryEntry>> rankVisits(const QList<VisitHistoryEntry> &entries,
                                              const QString &query);

// A candidate text prepared once for matching it against query after query:
// lower-cased and, unless each of its code units is a character of its own,
// split into characters in their canonical composition, each marked when it
// is a capital. Matching it gives what `match` gives for the text. It keeps
// only that form, in memory of its own, so that texts prepared one after the
// other lie side by side, where walking them in that order finds them
// quickly.
class PreparedText {
public:
    PreparedText() = default;
    explicit PreparedText(const QString &text);

private:
    friend class TextWalk;
    struct Characters;

    // Marks a capital in `m_lower` of a text whose code units are its
    // characters: they all lie below U+0300.
    static constexpr char16_t capitalBit = 0x8000;

    // Lower-cased. In a text whose code units are its characters a
    // capital's unit has `capitalBit` set; in any other text each character
    // is in its canonical composition.
    QString m_lower;
    // None for a text whose code units are its characters.
    std::shared_ptr<const Characters> m_characters;
};

// A folder (a bookmark or a visited folder) prepared once for ranking it
// against many queries: the texts matched and the place of its name among
// the names of its list, which orders equal scores.
struct FolderCandidate {
    qsizetype index = 0;  // its place in the list
    PreparedText name;  // the last path component, "/" for the root
    PreparedText path;
    qsizetype nameOrder = 0;  // by NFC scalar order; equal for canonically equal names
};

// The folders of `urls`, in the same order.
std::vector<FolderCandidate> prepareFolders(const QList<QString> &urls);
// The same, in the order of equal scores (by name order, then by index):
// the order a ranking walks them in.
std::vector<FolderCandidate> prepareFoldersByTies(const QList<QString> &urls);

// A folder that matched, without the positions of its match: they are found
// again by `positions` for the few rows that are shown.
struct FolderHit {
    qsizetype index = 0;  // the folder's place in its list
    qint64 score = 0;
    bool pathWins = false;  // the full path outscored the name

    friend bool operator==(const FolderHit &, const FolderHit &) = default;
};

// How far a query's walk through a prepared text got. The walk is greedy,
// so a longer query that the walked one `narrows` to walks the same way as
// far as that one went: its walk goes on from here instead of the start.
struct WalkProgress {
    // Small, as a keystroke reads and writes one for each of tens of
    // thousands of texts; a text or a score beyond 32 bits is no folder's.
    qint32 found = 0;  // query characters found
    qint32 last = -1;  // the position of the last one found
    qint32 score = 0;  // of the characters found
    bool failed = false;  // the next character is nowhere after `last`
};

// A folder's walks through its name and its path.
struct FolderProgress {
    qsizetype at = 0;  // its place among the prepared folders
    WalkProgress name;
    WalkProgress path;
};

// The folders at `candidates` (places among the prepared folders), nothing
// walked yet.
std::vector<FolderProgress> startFolders(const std::vector<qsizetype> &candidates);

// Walks each folder of `progress` on through the characters of the
// non-empty `query` past those it found (`narrows(walked, query)` must hold
// for the query walked so far), and keeps, in order, those whose name or
// path matches all of it.
void advanceFolders(const std::vector<FolderCandidate> &folders,
                    std::vector<FolderProgress> &progress, const QString &query);

// The hits of folders advanced through a whole query, in the same order.
std::vector<FolderHit> hitsOf(const std::vector<FolderCandidate> &folders,
                              const std::vector<FolderProgress> &progress);

// Best score first; equal scores keep their order. Scores span a narrow
// range, so this counts instead of comparing.
void sortByScore(std::vector<FolderHit> &hits);

// The positions of `hit`'s match of `query` in the text that won.
QList<qint64> positions(const FolderCandidate &folder, const FolderHit &hit, const QString &query);

struct FolderRank {
    qsizetype index = 0;  // the folder's place in its list
    qint64 score = 0;
    QList<qint64> positions;  // into whichever text won (name or path)

    friend bool operator==(const FolderRank &, const FolderRank &) = default;
};

// The folders matching `query`, ranked as `rankBookmarks` ranks them.
// `folders` are in their list's order, as `prepareFolders` gives them. When
// `within` is given (ascending indices) only those folders are looked at:
// the matches of a query that `narrows` to this one.
std::vector<FolderRank> rankFolders(const std::vector<FolderCandidate> &folders,
                                    const QString &query,
                                    const std::vector<qsizetype> *within = nullptr);

}  // namespace FuzzyMatcher
