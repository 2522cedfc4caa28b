#pragma once

#include "model/keys/PreparedQuery.h"

#include <QString>

#include <memory>

namespace FuzzyMatcher {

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

// The walk over a prepared text: a text of single-unit characters is
// searched a query character at a time for its lower-cased unit; any other
// text steps through its characters.
class TextWalk {
public:
    // Walks on from `from` (a walk of the start of `query`, not failed).
    static WalkProgress walk(const PreparedText &text, const PreparedQuery &query,
                             Positions *positions, const WalkProgress &from = {});

private:
    static void unitWalk(const PreparedText &text, const PreparedQuery &query, Scorer &scorer);
    static void characterWalk(const PreparedText &text, const PreparedQuery &query, Scorer &scorer);
};

}  // namespace FuzzyMatcher
