/*
 * Accepts only the canonical 8-4-4-4-12 text before QUuid parses it.
 */
#include "model/basics/HexText.h"

std::optional<QUuid> canonicalUuid(const QString &text)
{
    if (text.size() != 36)
        return std::nullopt;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        // Indexes 8, 13, 18 and 23 must be dashes; every other index must be a hex digit.
        if (dash ? text.at(i) != QLatin1Char('-') : !isHexDigit(text.at(i)))
            return std::nullopt;
    }
    return QUuid::fromString(text);
}
