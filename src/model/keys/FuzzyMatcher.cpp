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

// The score of one greedy walk, from its start or from where a shorter
// query's walk got; the walks below differ only in how they find
// characters.
class Scorer {
public:
    Scorer(const PreparedQuery &query, Positions *positions, const WalkProgress &from = {})
        : m_query(query)
        , m_positions(positions)
        , m_progress(from)
    { }

    bool done() const { return m_progress.found == m_query.size(); }
    qsizetype next() const { return m_progress.found; }
    // Where the next character's search starts.
    qsizetype after() const { return m_progress.last + 1; }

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
        if (m_progress.last >= 0 && index == m_progress.last + 1)
            bonus += runBonus;
        m_progress.score += qint32(bonus);
        m_progress.last = qint32(index);
        ++m_progress.found;
        if (m_positions)
            m_positions->append(index);
    }

    // The walk as it ended: failed unless every character was found.
    WalkProgress progress() const
    {
        WalkProgress ended = m_progress;
        ended.failed = !done();
        return ended;
    }

    std::optional<qint64> result() const
    {
        return done() ? std::optional<qint64>(m_progress.score) : std::nullopt;
    }

private:
    const PreparedQuery &m_query;
    Positions *m_positions;
    WalkProgress m_progress;
};

std::optional<qint64> resultOf(const WalkProgress &progress)
{
    return progress.failed ? std::nullopt : std::optional<qint64>(progress.score);
}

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

}  // namespace

// Where each character of a prepared text ends in its lower-cased form, and
// which characters are capitals.
struct PreparedText::Characters {
    std::vector<qsizetype> ends;
    std::vector<bool> capitals;
};

// The walk over a prepared text: a text of single-unit characters is
// searched a query character at a time for its lower-cased unit; any other
// text steps through its characters.
class TextWalk {
public:
    // Walks on from `from` (a walk of the start of `query`, not failed).
    static WalkProgress walk(const PreparedText &text, const PreparedQuery &query,
                             Positions *positions, const WalkProgress &from = {})
    {
        Scorer scorer(query, positions, from);
        if (!text.m_characters)
            unitWalk(text, query, scorer);
        else
            characterWalk(text, query, scorer);
        return scorer.progress();
    }

private:
    static void unitWalk(const PreparedText &text, const PreparedQuery &query, Scorer &scorer)
    {
        const auto *units = reinterpret_cast<const char16_t *>(text.m_lower.constData());
        const qsizetype size = text.m_lower.size();
        if (query.size() - scorer.next() > size - scorer.after())
            return;
        while (!scorer.done()) {
            const QueryCharacter &wanted = query.at(scorer.next());
            // A character longer than one unit cannot equal one here.
            if (wanted.text.size() != 1)
                return;
            qsizetype i = scorer.after();
            while (i < size && (units[i] & ~PreparedText::capitalBit) != wanted.unit)
                ++i;
            if (i == size)
                return;
            // Below U+0300 only a separator lower-cases to a separator.
            const bool afterSeparator = i > 0 && isSeparator(units[i - 1]);
            scorer.take(i, afterSeparator,
                        [&] { return (units[i] & PreparedText::capitalBit) != 0; });
        }
    }

    static void characterWalk(const PreparedText &text, const PreparedQuery &query, Scorer &scorer)
    {
        const QStringView lower(text.m_lower);
        const std::vector<qsizetype> &ends = text.m_characters->ends;
        const auto startOf = [&](qsizetype index) { return index > 0 ? ends[index - 1] : 0; };
        for (qsizetype index = scorer.after(); index < qsizetype(ends.size()) && !scorer.done();
             ++index) {
            const qsizetype start = startOf(index);
            // Both sides are in canonical composition, so equal characters
            // are equal texts.
            if (lower.sliced(start, ends[index] - start) != query.at(scorer.next()).text)
                continue;
            const qsizetype previousStart = index > 0 ? startOf(index - 1) : 0;
            const QStringView previous = lower.sliced(previousStart, start - previousStart);
            const bool afterSeparator
                = previous.size() == 1 && isSeparator(previous.front().unicode());
            scorer.take(index, afterSeparator,
                        [&] { return bool(text.m_characters->capitals[index]); });
        }
    }
};

namespace {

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

// Whether each character of `text` is a single code unit (not a surrogate).
bool isUnitPerCharacter(QStringView text)
{
    QVarLengthArray<unsigned char, 256> buffer(text.size() + 1);
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text, buffer.data(),
                                   buffer.size());
    qsizetype start = 0;
    for (qsizetype end = characters.toNextBoundary(); end != -1;
         end = characters.toNextBoundary()) {
        if (end != start + 1 || text[start].isSurrogate())
            return false;
        start = end;
    }
    return true;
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

PreparedText::PreparedText(const QString &text)
{
    if (isSimpleText(text)) {
        m_lower = QString(text.constData(), text.size());
        for (QChar &c : m_lower) {
            const char16_t unit = c.unicode();
            c = QChar(
                char16_t(QChar::toLower(unit) | (hasUppercaseProperty(unit) ? capitalBit : 0)));
        }
        return;
    }
    const QString lower = text.toLower();
    const QStringView lowerView(lower);
    QVarLengthArray<unsigned char, 256> buffer(lower.size() + 1);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, lowerView, buffer.data(),
                               buffer.size());
    // Capitals are read from the text before lower-casing, at the same
    // index. Lower-casing keeps the number of characters (the one mapping
    // that lengthens, U+0130, adds a combining mark), but should it ever
    // not, an index past the end of the original is simply no capital.
    std::optional<CharacterCursor> original;
    if (lower != text)
        original.emplace(QStringView(text));
    auto characters = std::make_shared<Characters>();
    m_lower.reserve(lower.size());
    qsizetype start = 0;
    qsizetype index = 0;
    for (qsizetype end = finder.toNextBoundary(); end != -1;
         end = finder.toNextBoundary(), ++index) {
        const QStringView character = lowerView.sliced(start, end - start);
        if (isOnlySpelling(character))
            m_lower.append(character);
        else
            m_lower.append(nfc(character.toString()));
        characters->ends.push_back(m_lower.size());
        characters->capitals.push_back(isUppercase(original ? original->at(index) : character));
        start = end;
    }
    m_characters = std::move(characters);
}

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

namespace {

// The folders of `urls` in list order or in the order of equal scores.
std::vector<FolderCandidate> preparedFolders(const QList<QString> &urls, bool byTies)
{
    std::vector<QString> names;
    std::vector<QString> paths;
    std::vector<QString> sortKeys;
    names.reserve(urls.size());
    paths.reserve(urls.size());
    sortKeys.reserve(urls.size());
    for (const QString &url : urls) {
        QString path = urlPath(url);
        QString name = path == QLatin1String("/") ? path : lastPathComponent(path);
        sortKeys.push_back(nfc(name));
        names.push_back(std::move(name));
        paths.push_back(std::move(path));
    }
    // Names are compared once here instead of on every tie of every query.
    std::vector<qsizetype> byName(urls.size());
    std::iota(byName.begin(), byName.end(), 0);
    std::stable_sort(byName.begin(), byName.end(), [&](qsizetype a, qsizetype b) {
        return compareScalarValues(sortKeys[a], sortKeys[b]) < 0;
    });
    std::vector<qsizetype> nameOrders(urls.size());
    qsizetype order = 0;
    for (size_t i = 0; i < byName.size(); ++i) {
        if (i > 0 && compareScalarValues(sortKeys[byName[i - 1]], sortKeys[byName[i]]) != 0)
            ++order;
        nameOrders[byName[i]] = order;
    }
    std::vector<FolderCandidate> folders;
    folders.reserve(urls.size());
    for (qsizetype n = 0; n < urls.size(); ++n) {
        const qsizetype i = byTies ? byName[n] : n;
        folders.push_back({i, PreparedText(names[i]), PreparedText(paths[i]), nameOrders[i]});
    }
    return folders;
}

}  // namespace

std::vector<FolderCandidate> prepareFolders(const QList<QString> &urls)
{
    return preparedFolders(urls, false);
}

std::vector<FolderCandidate> prepareFoldersByTies(const QList<QString> &urls)
{
    return preparedFolders(urls, true);
}

namespace {

// The places in `folders` (all of them, or those of `within`) in the order
// of equal scores: by name order, then by index.
std::vector<qsizetype> tieOrder(const std::vector<FolderCandidate> &folders,
                                const std::vector<qsizetype> *within)
{
    std::vector<qsizetype> order;
    if (within) {
        order = *within;
    } else {
        order.resize(folders.size());
        std::iota(order.begin(), order.end(), 0);
    }
    std::sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        if (folders[a].nameOrder != folders[b].nameOrder)
            return folders[a].nameOrder < folders[b].nameOrder;
        return folders[a].index < folders[b].index;
    });
    return order;
}

}  // namespace

std::vector<FolderProgress> startFolders(const std::vector<qsizetype> &candidates)
{
    std::vector<FolderProgress> progress;
    progress.reserve(candidates.size());
    for (const qsizetype i : candidates)
        progress.push_back({i, {}, {}});
    return progress;
}

namespace {

void advancePrepared(const std::vector<FolderCandidate> &folders,
                     std::vector<FolderProgress> &progress, const PreparedQuery &query)
{
    const auto advance = [&](const PreparedText &text, WalkProgress &walk) {
        if (!walk.failed)
            walk = TextWalk::walk(text, query, nullptr, walk);
    };
    size_t kept = 0;
    for (FolderProgress &folder : progress) {
        advance(folders[folder.at].name, folder.name);
        advance(folders[folder.at].path, folder.path);
        if (!folder.name.failed || !folder.path.failed)
            progress[kept++] = folder;
    }
    progress.resize(kept);
}

QList<qint64> preparedPositions(const FolderCandidate &folder, const FolderHit &hit,
                                const PreparedQuery &query)
{
    Positions positions;
    TextWalk::walk(hit.pathWins ? folder.path : folder.name, query, &positions);
    return QList<qint64>(positions.cbegin(), positions.cend());
}

}  // namespace

void advanceFolders(const std::vector<FolderCandidate> &folders,
                    std::vector<FolderProgress> &progress, const QString &query)
{
    advancePrepared(folders, progress, PreparedQuery(query));
}

std::vector<FolderHit> hitsOf(const std::vector<FolderCandidate> &folders,
                              const std::vector<FolderProgress> &progress)
{
    std::vector<FolderHit> hits;
    hits.reserve(progress.size());
    for (const FolderProgress &folder : progress) {
        const std::optional<qint64> nameScore = resultOf(folder.name);
        const std::optional<qint64> pathScore = resultOf(folder.path);
        // On a tie the name wins.
        const bool pathWins = pathScore && (!nameScore || *pathScore > *nameScore);
        hits.push_back({folders[folder.at].index, pathWins ? *pathScore : *nameScore, pathWins});
    }
    return hits;
}

void sortByScore(std::vector<FolderHit> &hits)
{
    if (hits.size() < 2)
        return;
    const auto [lowest, highest] = std::minmax_element(
        hits.cbegin(), hits.cend(),
        [](const FolderHit &a, const FolderHit &b) { return a.score < b.score; });
    const qint64 top = highest->score;
    const qint64 range = top - lowest->score + 1;
    // Scores grow by at most 14 a character; a wider range is no query a
    // person typed, and is sorted the ordinary way.
    if (range > qint64(hits.size()) * 16 + 4096) {
        std::stable_sort(hits.begin(), hits.end(),
                         [](const FolderHit &a, const FolderHit &b) { return a.score > b.score; });
        return;
    }
    // Where each score's run starts, best score first.
    std::vector<size_t> starts(size_t(range) + 1, 0);
    for (const FolderHit &hit : hits)
        ++starts[size_t(top - hit.score) + 1];
    std::partial_sum(starts.begin(), starts.end(), starts.begin());
    std::vector<FolderHit> sorted(hits.size());
    for (const FolderHit &hit : hits)
        sorted[starts[size_t(top - hit.score)]++] = hit;
    hits.swap(sorted);
}

QList<qint64> positions(const FolderCandidate &folder, const FolderHit &hit, const QString &query)
{
    if (query.isEmpty())
        return {};
    return preparedPositions(folder, hit, PreparedQuery(query));
}

std::vector<FolderRank> rankFolders(const std::vector<FolderCandidate> &folders,
                                    const QString &query, const std::vector<qsizetype> *within)
{
    std::vector<FolderRank> ranked;
    // The empty query keeps every folder with score 0, in order.
    if (query.isEmpty()) {
        const qsizetype count = within ? qsizetype(within->size()) : qsizetype(folders.size());
        ranked.reserve(count);
        for (qsizetype i = 0; i < count; ++i)
            ranked.push_back({within ? (*within)[i] : i, 0, {}});
        return ranked;
    }
    const PreparedQuery prepared(query);
    std::vector<FolderProgress> progress = startFolders(tieOrder(folders, within));
    advancePrepared(folders, progress, prepared);
    std::vector<FolderHit> hits = hitsOf(folders, progress);
    sortByScore(hits);
    ranked.reserve(hits.size());
    for (const FolderHit &hit : hits)
        ranked.push_back(
            {hit.index, hit.score, preparedPositions(folders[hit.index], hit, prepared)});
    return ranked;
}

}  // namespace FuzzyMatcher
