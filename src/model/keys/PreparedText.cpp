#include "model/keys/PreparedText.h"

#include "model/basics/Text.h"
#include "model/keys/FuzzyCharacters.h"

#include <vector>

namespace FuzzyMatcher {

// Where each character of a prepared text ends in its lower-cased form, and
// which characters are capitals.
struct PreparedText::Characters {
    std::vector<qsizetype> ends;
    std::vector<bool> capitals;
};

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

WalkProgress TextWalk::walk(const PreparedText &text, const PreparedQuery &query,
                            Positions *positions, const WalkProgress &from)
{
    Scorer scorer(query, positions, from);
    if (!text.m_characters)
        unitWalk(text, query, scorer);
    else
        characterWalk(text, query, scorer);
    return scorer.progress();
}

void TextWalk::unitWalk(const PreparedText &text, const PreparedQuery &query, Scorer &scorer)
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
        scorer.take(i, afterSeparator, [&] { return (units[i] & PreparedText::capitalBit) != 0; });
    }
}

void TextWalk::characterWalk(const PreparedText &text, const PreparedQuery &query, Scorer &scorer)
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
        const bool afterSeparator = previous.size() == 1 && isSeparator(previous.front().unicode());
        scorer.take(index, afterSeparator,
                    [&] { return bool(text.m_characters->capitals[index]); });
    }
}

}  // namespace FuzzyMatcher
