#pragma once

#include "model/basics/Text.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// One colour tag of the user's palette. `id` is what tags.json stores for a
// tagged path; nothing makes ids unique within a palette.
struct TagPaletteEntry {
    QString id;
    QString name;  // shown to the user
    QString colorHex;  // "#" and six hexadecimal digits
    // One of the default colours, still with the name it started with: it is
    // shown by that colour's name in the interface language, whatever `name`
    // holds (the English name, for versions that do not know the mark).
    // Renaming the entry clears it.
    bool hasDefaultName = false;

    friend bool operator==(const TagPaletteEntry &a, const TagPaletteEntry &b)
    {
        return textEquals(a.id, b.id) && textEquals(a.name, b.name)
            && textEquals(a.colorHex, b.colorHex) && a.hasDefaultName == b.hasDefaultName;
    }
};

// The seven colours a new installation starts with, red to gray, each with
// its default name (`name` the English one).
QList<TagPaletteEntry> defaultTagPalette();

// Whether the entry is one of the default colours named with that colour's
// English default name.
bool hasEnglishDefaultName(const TagPaletteEntry &entry);

// The palette's tag ids in palette order: the tag order of grouping and of
// the cursor's steps through a list grouped by tag.
QStringList paletteTagIDs(const QList<TagPaletteEntry> &palette);

// The colour of the first palette entry with the id; none without an id or
// when no entry carries it.
std::optional<QString> paletteColorHex(const std::optional<QString> &tagID,
                                       const QList<TagPaletteEntry> &palette);

// Whether a colour is dark enough that text on it is drawn in white: its
// luminance (0.299 R + 0.587 G + 0.114 B, each 0...1) is below 0.6. Accepts
// "#RRGGBB" and "RRGGBB"; anything else (a sign among the digits included) is
// not dark.
bool isDarkColorHex(const QString &colorHex);
