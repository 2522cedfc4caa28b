#include "model/keys/FuzzyMatcher.h"

#include "model/basics/Text.h"
#include "model/keys/FolderCandidate.h"
#include "model/keys/FuzzyCharacters.h"
#include "model/keys/PreparedQuery.h"
#include "model/keys/PreparedText.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <vector>

namespace FuzzyMatcher {

namespace {

std::optional<qint64> simpleWalk(QStringView candidate, const PreparedQuery &query,
                                 Positions *positions)
{
    // A character longer than one unit in the query cannot equal one here.
    if (!query.singleUnits() || query.size() > candidate.size())
        return std::nullopt;
    Scorer scorer(query, positions);
    for (qsizetype i = 0; i < candidate.size() && !scorer.done(); ++i) {
        const char32_t c = candidate[i].unicode();
        if (QChar::toLower(c) != query.at(scorer.next()).unit)
            continue;
        // Below U+0300 only a separator lower-cases to a separator.
        const bool afterSeparator = i > 0 && isSeparator(candidate[i - 1].unicode());
        scorer.take(i, afterSeparator, [c] { return hasUppercaseProperty(c); });
    }
    return scorer.result();
}

// The walk over a text whose characters are one unit each, given as its
// units lower-cased in NFC (`length` of them at `folded`) and whether each is
// a capital (in `capitals` from `offset`).
std::optional<qint64> foldedWalk(const char16_t *folded, const std::vector<bool> &capitals,
                                 qsizetype offset, qsizetype length, const PreparedQuery &query)
{
    // A character longer than one unit in the query cannot equal one here.
    if (!query.singleUnits() || query.size() > length)
        return std::nullopt;
    Scorer scorer(query, nullptr);
    for (qsizetype i = 0; i < length && !scorer.done(); ++i) {
        if (folded[i] != query.at(scorer.next()).unit)
            continue;
        // Only a separator lower-cases to a separator.
        const bool afterSeparator = i > 0 && isSeparator(folded[i - 1]);
        scorer.take(i, afterSeparator, [&] { return bool(capitals[std::size_t(offset + i)]); });
    }
    return scorer.result();
}

// `text` lower-cased and in NFC unit by unit, when each of its characters is
// one code unit before and after; none otherwise.
std::optional<QString> foldedUnits(const QString &text)
{
    QString lower = text.toLower();  // shares the text when nothing changes
    if (isSimpleText(text))
        return lower;  // below U+0300 every unit is a character in NFC
    // The capitals are read from the text, the rest from its lower case:
    // both must have their characters at the same units.
    if (lower.size() != text.size() || !isUnitPerCharacter(lower)
        || (lower != text && !isUnitPerCharacter(text)))
        return std::nullopt;
    for (qsizetype i = 0; i < lower.size(); ++i) {
        if (isOnlySpelling(QStringView(lower).sliced(i, 1)))
            continue;
        const QString normalised = nfc(QString(lower.at(i)));
        if (normalised.size() != 1)
            return std::nullopt;
        lower[i] = normalised.front();
    }
    return lower;
}

std::optional<qint64> walk(const QString &candidate, const PreparedQuery &query,
                           Positions *positions)
{
    if (isSimpleText(candidate))
        return simpleWalk(candidate, query, positions);
    return resultOf(TextWalk::walk(PreparedText(candidate), query, positions));
}

// A candidate that matched: its score, its place in the input and its name
// in NFC for equal scores.
struct Kept {
    qint64 score;
    qsizetype index;
    QString sortKey;
};

// Best score first, equal scores by name, then in input order (a stable
// order): the candidates are sorted by these small records, never moved
// themselves, which over 30,000 bookmarks saved a tenth of a keystroke.
void sortKept(std::vector<Kept> &kept)
{
    std::sort(kept.begin(), kept.end(), [](const Kept &a, const Kept &b) {
        if (a.score != b.score)
            return a.score > b.score;
        if (const int byName = compareScalarValues(a.sortKey, b.sortKey); byName != 0)
            return byName < 0;
        return a.index < b.index;
    });
}

template<typename Item>
QList<FuzzyHit<Item>> rankByFolder(const QList<Item> &items, const QString &query)
{
    QList<FuzzyHit<Item>> hits;
    if (query.isEmpty()) {
        hits.reserve(items.size());
        for (const Item &item : items)
            hits.append({item, 0, {}});
        return hits;
    }
    QList<QString> urls;
    urls.reserve(items.size());
    for (const Item &item : items)
        urls.append(item.url);
    std::vector<FolderRank> ranked = rankFolders(prepareFolders(urls), query);
    hits.reserve(qsizetype(ranked.size()));
    for (FolderRank &r : ranked)
        hits.append({items[r.index], r.score, std::move(r.positions)});
    return hits;
}

}  // namespace

Query::Query(const QString &text)
    : m_prepared(text.isEmpty() ? nullptr : std::make_shared<const PreparedQuery>(text))
{ }

std::optional<qint64> Query::score(const QString &candidate) const
{
    if (!m_prepared)
        return 0;
    return walk(candidate, *m_prepared, nullptr);
}

void Candidates::append(const QString &text)
{
    Entry entry {text, qsizetype(m_units.size()), -1};
    if (const std::optional<QString> folded = foldedUnits(text)) {
        entry.length = folded->size();
        for (qsizetype i = 0; i < folded->size(); ++i) {
            m_units.push_back(folded->at(i).unicode());
            const char16_t unit = text.at(i).unicode();
            m_capitals.push_back(unit < 0x80 ? unit >= u'A' && unit <= u'Z'
                                             : hasUppercaseProperty(unit));
        }
    }
    m_entries.push_back(std::move(entry));
}

void Candidates::append(const Candidates &other)
{
    const qsizetype shift = qsizetype(m_units.size());
    for (Entry entry : other.m_entries) {
        entry.offset += shift;
        m_entries.push_back(std::move(entry));
    }
    m_units.insert(m_units.end(), other.m_units.cbegin(), other.m_units.cend());
    m_capitals.insert(m_capitals.end(), other.m_capitals.cbegin(), other.m_capitals.cend());
}

void Candidates::append(const Candidates &other, qsizetype index)
{
    Entry entry = other.m_entries[std::size_t(index)];
    if (entry.length >= 0) {
        const auto first = std::size_t(entry.offset);
        const auto last = first + std::size_t(entry.length);
        entry.offset = qsizetype(m_units.size());
        m_units.insert(m_units.end(), other.m_units.cbegin() + first,
                       other.m_units.cbegin() + last);
        m_capitals.insert(m_capitals.end(), other.m_capitals.cbegin() + first,
                          other.m_capitals.cbegin() + last);
    }
    m_entries.push_back(std::move(entry));
}

void Candidates::reserve(qsizetype texts)
{
    m_entries.reserve(std::size_t(texts));
}

std::optional<qint64> Query::score(const Candidates &candidates, qsizetype index) const
{
    if (!m_prepared)
        return 0;
    const Candidates::Entry &entry = candidates.m_entries[std::size_t(index)];
    if (entry.length >= 0) {
        return foldedWalk(candidates.m_units.data() + entry.offset, candidates.m_capitals,
                          entry.offset, entry.length, *m_prepared);
    }
    return walk(entry.text, *m_prepared, nullptr);
}

bool narrows(const QString &query, const QString &longer)
{
    if (query.isEmpty())
        return true;
    const QString shortLower = query.toLower();
    const QString longLower = longer.toLower();
    if (!longLower.startsWith(shortLower))
        return false;
    if (longLower.size() == shortLower.size())
        return true;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, longLower);
    finder.setPosition(shortLower.size());
    return finder.isAtBoundary();
}

std::optional<Match> match(const QString &candidate, const QString &query)
{
    if (query.isEmpty())
        return Match {};
    const PreparedQuery prepared(query);
    Positions positions;
    const std::optional<qint64> score = walk(candidate, prepared, &positions);
    if (!score)
        return std::nullopt;
    return Match {*score, QList<qint64>(positions.cbegin(), positions.cend())};
}

QList<FileItem> filter(const QList<FileItem> &items, const QString &query)
{
    if (query.isEmpty())
        return items;
    const PreparedQuery prepared(query);
    std::vector<Kept> kept;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (const std::optional<qint64> score = walk(items[i].name, prepared, nullptr))
            kept.push_back({*score, i, nfc(items[i].name)});
    }
    sortKept(kept);
    QList<FileItem> result;
    result.reserve(static_cast<qsizetype>(kept.size()));
    for (const Kept &k : kept)
        result.append(items[k.index]);
    return result;
}

QList<FuzzyHit<Bookmark>> rankBookmarks(const QList<Bookmark> &bookmarks, const QString &query)
{
    return rankByFolder(bookmarks, query);
}

QList<FuzzyHit<VisitHistoryEntry>> rankVisits(const QList<VisitHistoryEntry> &entries,
                                              const QString &query)
{
    return rankByFolder(entries, query);
}

}  // namespace FuzzyMatcher
