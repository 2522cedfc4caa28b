#pragma once

#include <QString>
#include <QVarLengthArray>

#include <optional>

// A query prepared for the fuzzy matcher's walks, and the scoring of one
// walk of it through a text.
namespace FuzzyMatcher {

struct QueryCharacter {
    QString text;  // lower-cased, NFC
    char16_t unit = 0;  // the only code unit of `text`, when it has one
};

// The query split into lower-cased characters once, for all candidates.
class PreparedQuery {
public:
    explicit PreparedQuery(const QString &query);

    qsizetype size() const { return m_characters.size(); }
    const QueryCharacter &at(qsizetype j) const { return m_characters[j]; }
    // Every character is one UTF-16 code unit (`unit` is set for each).
    bool singleUnits() const { return m_singleUnits; }

private:
    QVarLengthArray<QueryCharacter, 16> m_characters;
    bool m_singleUnits = true;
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
    static constexpr qint64 startBonus = 11;
    static constexpr qint64 wordStartBonus = 6;
    static constexpr qint64 plainBonus = 1;
    static constexpr qint64 runBonus = 3;

    const PreparedQuery &m_query;
    Positions *m_positions;
    WalkProgress m_progress;
};

inline std::optional<qint64> resultOf(const WalkProgress &progress)
{
    return progress.failed ? std::nullopt : std::optional<qint64>(progress.score);
}

}  // namespace FuzzyMatcher
