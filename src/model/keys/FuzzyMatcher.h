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

}  // namespace FuzzyMatcher
