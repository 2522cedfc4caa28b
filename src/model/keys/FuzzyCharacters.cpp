/*
 * Character tests too heavy to inline: whether a character is a capital, and whether each grapheme
 * of a text is one non-surrogate unit.
 */
#include "model/keys/FuzzyCharacters.h"

#include "model/basics/Text.h"

#include <QString>

namespace FuzzyMatcher {

bool isUppercase(QStringView character)
{
    if (character.isEmpty())
        return false;
    if (const auto scalar = singleScalar(character))
        return hasUppercaseProperty(*scalar);
    const QString text = nfc(character.toString());
    // For a multi-scalar character, the NFC forms decide.
    return nfc(text.toUpper()) == text && nfc(text.toLower()) != text;
}

bool isUnitPerCharacter(QStringView text)
{
    QVarLengthArray<unsigned char, 256> buffer(text.size() + 1);
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text, buffer.data(),
                                   buffer.size());
    qsizetype start = 0;
    for (qsizetype end = characters.toNextBoundary(); end != -1;
         end = characters.toNextBoundary()) {
        // A grapheme longer than one unit, or a lone surrogate, fails the test.
        if (end != start + 1 || text[start].isSurrogate())
            return false;
        start = end;
    }
    return true;
}

}  // namespace FuzzyMatcher
