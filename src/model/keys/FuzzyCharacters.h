#pragma once

#include <QChar>
#include <QStringView>
#include <QTextBoundaryFinder>
#include <QVarLengthArray>

#include <algorithm>
#include <optional>

// What the fuzzy matcher knows of characters: word separators, capitals,
// characters spelt one way only, and texts whose code units are their
// characters. The small tests run per character in every walk, so they are
// inline.
namespace FuzzyMatcher {

inline bool isSeparator(char32_t c)
{
    return c == u'.' || c == u'_' || c == u'-' || c == u' ' || c == u'/';
}

// The one scalar a character consists of, or none.
inline std::optional<char32_t> singleScalar(QStringView character)
{
    if (character.size() == 1)
        return character.front().unicode();
    if (character.size() == 2 && character[0].isHighSurrogate() && character[1].isLowSurrogate())
        return QChar::surrogateToUcs4(character[0], character[1]);
    return std::nullopt;
}

// Unicode's Uppercase property: the capital letters plus Other_Uppercase
// (Roman numerals, circled and squared capitals), which Qt does not expose.
inline bool hasUppercaseProperty(char32_t scalar)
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
bool isUppercase(QStringView character);

// Whether a character is spelt only one way: its NFC form is itself and no
// other sequence normalises to it, so comparing it needs no normalisation.
inline bool isOnlySpelling(QStringView character)
{
    const auto scalar = singleScalar(character);
    if (!scalar)
        return false;
    if (*scalar >= 0xAC00 && *scalar <= 0xD7A3)
        return false;  // Hangul syllables also arrive as separate jamo
    return QChar::decompositionTag(*scalar) != QChar::Canonical;
}

// Texts where every code unit is one character and lower-cases to one code
// unit: below U+0300 nothing combines and only U+0130 lower-cases to two
// units; CR LF is the one pair of units that forms a single character.
inline bool isSimpleText(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) {
        const char16_t u = c.unicode();
        return u < 0x0300 && u != 0x0130 && u != u'\r';
    });
}

// Whether each character of `text` is a single code unit (not a surrogate).
bool isUnitPerCharacter(QStringView text);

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

}  // namespace FuzzyMatcher
