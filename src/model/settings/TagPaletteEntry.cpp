#include "model/settings/TagPaletteEntry.h"

#include "model/basics/HexText.h"

QList<TagPaletteEntry> defaultTagPalette()
{
    return {
        {QStringLiteral("red"), QStringLiteral("Red"), QStringLiteral("#FF3B30")},
        {QStringLiteral("orange"), QStringLiteral("Orange"), QStringLiteral("#FF9500")},
        {QStringLiteral("yellow"), QStringLiteral("Yellow"), QStringLiteral("#FFCC00")},
        {QStringLiteral("green"), QStringLiteral("Green"), QStringLiteral("#34C759")},
        {QStringLiteral("blue"), QStringLiteral("Blue"), QStringLiteral("#007AFF")},
        {QStringLiteral("purple"), QStringLiteral("Purple"), QStringLiteral("#AF52DE")},
        {QStringLiteral("gray"), QStringLiteral("Gray"), QStringLiteral("#8E8E93")},
    };
}

std::optional<QString> paletteColorHex(const std::optional<QString> &tagID,
                                       const QList<TagPaletteEntry> &palette)
{
    if (!tagID)
        return std::nullopt;
    for (const TagPaletteEntry &entry : palette) {
        if (textEquals(entry.id, *tagID))
            return entry.colorHex;
    }
    return std::nullopt;
}

bool isDarkColorHex(const QString &colorHex)
{
    const QString digits = colorHex.startsWith(QLatin1Char('#')) ? colorHex.mid(1) : colorHex;
    if (digits.size() != 6 || !std::all_of(digits.begin(), digits.end(), isHexDigit))
        return false;
    const uint value = digits.toUInt(nullptr, 16);
    const double r = ((value >> 16) & 0xFF) / 255.0;
    const double g = ((value >> 8) & 0xFF) / 255.0;
    const double b = (value & 0xFF) / 255.0;
    return 0.299 * r + 0.587 * g + 0.114 * b < 0.6;
}

QStringList paletteTagIDs(const QList<TagPaletteEntry> &palette)
{
    QStringList ids;
    for (const TagPaletteEntry &entry : palette)
        ids.append(entry.id);
    return ids;
}
