#include "model/keys/FuzzyMatcher.h"

#include "model/basics/Text.h"
#include "model/files/Paths.h"

#include <QTextBoundaryFinder>
#include <QVarLengthArray>

#include <algorithm>
#include <numeric>
#include <vector>

namespace FuzzyMatcher {

namespace {

constexpr qint64 startBonus = 11;
constexpr qint64 wordStartBonus = 6;
constexpr qint64 plainBonus = 1;
constexpr qint64 runBonus = 3;

bool isSeparator(char32_t c)
{
    return c == u'.' || c == u'_' || c == u'-' || c == u' ' || c == u'/';
}

// The one scalar a character consists of, or none.
std::optional<char32_t> singleScalar(QStringView character)
{
    if (character.size() == 1)
        return character.front().unicode();
    if (character.size() == 2 && character[0].isHighSurrogate() && character[1].isLowSurrogate())
        return QChar::surrogateToUcs4(character[0], character[1]);
    return std::nullopt;
}

// Unicode's Uppercase property: the capital letters plus Other_Uppercase
// (Roman numerals, circled and squared capitals), which Qt does not expose.
bool hasUppercaseProperty(char32_t scalar)
{
    if (QChar::category(scalar) == QChar::Letter_Uppercase)
        return true;
    return (scalar >= 0x2160 && scalar <= 0x216F) || (scalar >= 0x24B6 && scalar <= 0x24CF)
        || (scalar >= 0x1F130 && scalar <= 0x1F149) || (scalar >= 0x1F150 && scalar <= 0x1F169)
        || (scalar >= 0x1F170 && scalar <= 0x1F189);
}

// A capital: a single scalar with the Uppercase property, or a longer
// character that is its own upper case and changes when lower-cased. (A
// single scalar without the property never passes the second test, so it
// is not run for one; it allocates.)
bool isUppercase(QStringView character)
{
    if (character.isEmpty())
        return false;
    if (const auto scalar = singleScalar(character))
        return hasUppercaseProperty(*scalar);
    const QString text = nfc(character.toString());
    return nfc(text.toUpper()) == text && nfc(text.toLower()) != text;
}

// Whether a character is spelt only one way: its NFC form is itself and no
// other sequence normalises to it, so comparing it needs no normalisation.
bool isOnlySpelling(QStringView character)
{
    const auto scalar = singleScalar(character);
    if (!scalar)
        return false;
    if (*scalar >= 0xAC00 && *scalar <= 0xD7A3)
        return false;  // Hangul syllables also arrive as separate jamo
    return QChar::decompositionTag(*scalar) != QChar::Canonical;
}

}  // namespace

struct QueryCharacter {
    QString text;  // lower-cased, NFC
    char16_t unit = 0;  // the only code unit of `text`, when it has one
};

// The query split into lower-cased characters once, for all candidates.
class PreparedQuery {
public:
    explicit PreparedQuery(const QString &query)
    {
        const QString lower = query.toLower();
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, lower);
        qsizetype start = 0;
        for (qsizetype end = finder.toNextBoundary(); end != -1; end = finder.toNextBoundary()) {
            QueryCharacter c {nfc(lower.sliced(start, end - start)), 0};
            if (c.text.size() == 1)
                c.unit = c.text.front().unicode();
            else
                m_singleUnits = false;
            m_characters.append(std::move(c));
            start = end;
        }
    }

    qsizetype size() const { return m_characters.size(); }
    const QueryCharacter &at(qsizetype j) const { return m_characters[j]; }
    // Every character is one UTF-16 code unit (`unit` is set for each).
    bool singleUnits() const { return m_singleUnits; }

    bool matches(QStringView character, qsizetype j) const
    {
        const QString &wanted = m_characters[j].text;
        if (character == wanted)
            return true;
        if (isOnlySpelling(character))
            return false;
        return nfc(character.toString()) == wanted;
    }

private:
    QVarLengthArray<QueryCharacter, 16> m_characters;
    bool m_singleUnits = true;
};

namespace {

// Positions are gathered on the stack and copied out once, for the one text
// that wins: most queries are short.
using Positions = QVarLengthArray<qint64, 32>;

// The score of one greedy walk; the two walks below differ only in how they
// find characters.
class Scorer {
public:
    Scorer(const PreparedQuery &query, Positions *positions)
        : m_query(query)
        , m_positions(positions)
    { }

    bool done() const { return m_found == m_query.size(); }
    qsizetype next() const { return m_found; }

    // Query character `next()` found at `index`. `isUppercase` is asked only
    // when the bonus depends on it.
    template<typename IsUppercase>
    void take(qsizetype index, bool afterSeparator, IsUppercase &&isUppercase)
    {
        qint64 bonus = plainBonus;
        if (index == 0)
            bonus = startBonus;
        else if (afterSeparator || isUppercase())
            bonus = wordStartBonus;
        if (m_previous >= 0 && index == m_previous + 1)
            bonus += runBonus;
        m_score += bonus;
        m_previous = index;
        ++m_found;
        if (m_positions)
            m_positions->append(index);
    }

    std::optional<qint64> result() const
    {
        return done() ? std::optional<qint64>(m_score) : std::nullopt;
    }

private:
    const PreparedQuery &m_query;
    Positions *m_positions;
    qsizetype m_found = 0;
    qsizetype m_previous = -1;
    qint64 m_score = 0;
};

// Texts where every code unit is one character and lower-cases to one code
// unit: below U+0300 nothing combines and only U+0130 lower-cases to two
// units; CR LF is the one pair of units that forms a single character.
bool isSimpleText(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) {
        const char16_t u = c.unicode();
        return u < 0x0300 && u != 0x0130 && u != u'\r';
    });
}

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

// Steps forward through the characters of a text on demand.
class CharacterCursor {
public:
    explicit CharacterCursor(QStringView text)
        : m_text(text)
        , m_buffer(text.size() + 1)
        , m_finder(QTextBoundaryFinder::Grapheme, text, m_buffer.data(), m_buffer.size())
    { }
    Q_DISABLE_COPY_MOVE(CharacterCursor)  // the finder points into m_buffer

    // The character at `index` (never less than at the previous call), or
    // an empty view past the end of the text.
    QStringView at(qsizetype index)
    {
        while (m_index < index) {
            const qsizetype end = m_finder.toNextBoundary();
            if (end == -1)
                return {};
            m_start = m_end;
            m_end = end;
            ++m_index;
        }
        return m_text.sliced(m_start, m_end - m_start);
    }

private:
    QStringView m_text;
    QVarLengthArray<unsigned char, 256> m_buffer;  // the finder's working memory
    QTextBoundaryFinder m_finder;
    qsizetype m_index = -1;
    qsizetype m_start = 0;
    qsizetype m_end = 0;
};

std::optional<qint64> characterWalk(const QString &candidate, const PreparedQuery &query,
                                    Positions *positions)
{
    const QString lower = candidate.toLower();  // shares the text when nothing changes
    const QStringView lowerView(lower);
    QVarLengthArray<unsigned char, 256> buffer(lower.size() + 1);
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, lowerView, buffer.data(),
                                   buffer.size());
    // Capitals are read from the text before lower-casing, at the same
    // index. Lower-casing keeps the number of characters (the one mapping
    // that lengthens, U+0130, adds a combining mark), but should it ever
    // not, an index past the end of the original is simply no capital.
    std::optional<CharacterCursor> original;
    if (lower != candidate)
        original.emplace(QStringView(candidate));

    Scorer scorer(query, positions);
    qsizetype start = 0;
    qsizetype previousStart = 0;
    qsizetype index = 0;
    for (qsizetype end = characters.toNextBoundary(); end != -1 && !scorer.done();
         end = characters.toNextBoundary()) {
        const QStringView character = lowerView.sliced(start, end - start);
        if (query.matches(character, scorer.next())) {
            const QStringView previous = lowerView.sliced(previousStart, start - previousStart);
            const bool afterSeparator
                = previous.size() == 1 && isSeparator(previous.front().unicode());
            scorer.take(index, afterSeparator,
                        [&] { return isUppercase(original ? original->at(index) : character); });
        }
        previousStart = start;
        start = end;
        ++index;
    }
    return scorer.result();
}

std::optional<qint64> walk(const QString &candidate, const PreparedQuery &query,
                           Positions *positions)
{
    if (isSimpleText(candidate))
        return simpleWalk(candidate, query, positions);
    return characterWalk(candidate, query, positions);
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

// Best score first, equal scores by the names' order, then in input order.
struct FolderKept {
    qint64 score;
    qsizetype index;
    qsizetype nameOrder;
    QList<qint64> positions;
};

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

std::vector<FolderCandidate> prepareFolders(const QList<QString> &urls)
{
    std::vector<FolderCandidate> folders;
    folders.reserve(urls.size());
    std::vector<QString> sortKeys;
    sortKeys.reserve(urls.size());
    for (const QString &url : urls) {
        QString path = urlPath(url);
        QString name = path == QLatin1String("/") ? path : lastPathComponent(path);
        sortKeys.push_back(nfc(name));
        folders.push_back({std::move(name), std::move(path), 0});
    }
    // Names are compared once here instead of on every tie of every query.
    std::vector<qsizetype> byName(folders.size());
    std::iota(byName.begin(), byName.end(), 0);
    std::stable_sort(byName.begin(), byName.end(), [&](qsizetype a, qsizetype b) {
        return compareScalarValues(sortKeys[a], sortKeys[b]) < 0;
    });
    qsizetype order = 0;
    for (size_t i = 0; i < byName.size(); ++i) {
        if (i > 0 && compareScalarValues(sortKeys[byName[i - 1]], sortKeys[byName[i]]) != 0)
            ++order;
        folders[byName[i]].nameOrder = order;
    }
    return folders;
}

std::vector<FolderRank> rankFolders(const std::vector<FolderCandidate> &folders,
                                    const QString &query, const std::vector<qsizetype> *within)
{
    std::vector<FolderKept> kept;
    const auto consider = [&](const PreparedQuery *prepared, qsizetype i) {
        const FolderCandidate &folder = folders[i];
        if (!prepared) {
            kept.push_back({0, i, 0, {}});
            return;
        }
        Positions namePositions;
        Positions pathPositions;
        const std::optional<qint64> nameScore = walk(folder.name, *prepared, &namePositions);
        const std::optional<qint64> pathScore = walk(folder.path, *prepared, &pathPositions);
        if (!nameScore && !pathScore)
            return;
        // On a tie the name wins.
        const bool pathWins = pathScore && (!nameScore || *pathScore > *nameScore);
        const Positions &won = pathWins ? pathPositions : namePositions;
        kept.push_back({pathWins ? *pathScore : *nameScore, i, folder.nameOrder,
                        QList<qint64>(won.cbegin(), won.cend())});
    };
    // The empty query keeps every folder with score 0, in order.
    const std::optional<PreparedQuery> prepared
        = query.isEmpty() ? std::nullopt : std::optional<PreparedQuery>(query);
    const PreparedQuery *preparedQuery = prepared ? &*prepared : nullptr;
    if (within) {
        kept.reserve(within->size());
        for (const qsizetype i : *within)
            consider(preparedQuery, i);
    } else {
        kept.reserve(folders.size());
        for (qsizetype i = 0; i < qsizetype(folders.size()); ++i)
            consider(preparedQuery, i);
    }
    if (preparedQuery) {
        std::sort(kept.begin(), kept.end(), [](const FolderKept &a, const FolderKept &b) {
            if (a.score != b.score)
                return a.score > b.score;
            if (a.nameOrder != b.nameOrder)
                return a.nameOrder < b.nameOrder;
            return a.index < b.index;
        });
    }
    std::vector<FolderRank> ranked;
    ranked.reserve(kept.size());
    for (FolderKept &k : kept)
        ranked.push_back({k.index, k.score, std::move(k.positions)});
    return ranked;
}

}  // namespace FuzzyMatcher
