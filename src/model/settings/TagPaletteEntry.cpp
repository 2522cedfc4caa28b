/*
 * Holds the seven default colours and lookups over any palette: a colour by id, the ids in order,
 * a check for an untouched English default name, and a luminance test for the colour of text drawn
 * on a tag.
 */
#include "model/settings/TagPaletteEntry.h"

#include "model/basics/HexText.h"

#include <algorithm>

QList<TagPaletteEntry> defaultTagPalette()
{
    return {
        {QStringLiteral("red"), QStringLiteral("Red"), QStringLiteral("#FF3B30"), true},
        {QStringLiteral("orange"), QStringLiteral("Orange"), QStringLiteral("#FF9500"), true},
        {QStringLiteral("yellow"), QStringLiteral("Yellow"), QStringLiteral("#FFCC00"), true},
        {QStringLiteral("green"), QStringLiteral("Green"), QStringLiteral("#34C759"), true},
        {QStringLiteral("blue"), QStringLiteral("Blue"), QStringLiteral("#007AFF"), true},
        {QStringLiteral("purple"), QStringLiteral("Purple"), QStringLiteral("#AF52DE"), true},
        {QStringLiteral("gray"), QStringLiteral("Gray"), QStringLiteral("#8E8E93"), true},
    };
}

bool hasEnglishDefaultName(const TagPaletteEntry &entry)
{
    // Both id and name must match, so a renamed default, or a custom entry reusing a default id,
    // does not count.
    const QList<TagPaletteEntry> defaults = defaultTagPalette();
    return std::any_of(defaults.cbegin(), defaults.cend(), [&entry](const TagPaletteEntry &d) {
        return d.id == entry.id && textEquals(d.name, entry.name);
    });
}

std::optional<QString> paletteColorHex(const std::optional<QString> &tagID,
                                       const QList<TagPaletteEntry> &palette)
{
    if (!tagID)
        return std::nullopt;
    // The first match wins, so when ids repeat, later entries' colours are never returned.
    for (const TagPaletteEntry &entry : palette) {
        if (textEquals(entry.id, *tagID))
            return entry.colorHex;
    }
    return std::nullopt;
}

bool isDarkColorHex(const QString &colorHex)
{
    const QString digits = colorHex.startsWith(QLatin1Char('#')) ? colorHex.mid(1) : colorHex;
    // Exactly six hex digits are required, which also keeps toUInt within 24 bits; "#FFF" is not
    // dark.
    if (digits.size() != 6 || !std::all_of(digits.begin(), digits.end(), isHexDigit))
        return false;
    const uint value = digits.toUInt(nullptr, 16);
    const double r = ((value >> 16) & 0xFF) / 255.0;
    const double g = ((value >> 8) & 0xFF) / 255.0;
    const double b = (value & 0xFF) / 255.0;
    // #007AFF: 0.587·0.478 + 0.114 ≈ 0.395, below 0.6, so dark; #FFCC00: 0.299 + 0.587·0.8 ≈
    // 0.769, light.
    return 0.299 * r + 0.587 * g + 0.114 * b < 0.6;
}

QStringList paletteTagIDs(const QList<TagPaletteEntry> &palette)
{
    QStringList ids;
    for (const TagPaletteEntry &entry : palette)
        ids.append(entry.id);
    return ids;
}
