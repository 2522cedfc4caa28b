/*
 * Builds the default palette, naming each entry by the interface-language text of its id's key.
 */
#include "services/language/DefaultTagPalette.h"

#include "services/language/LanguageEnvironment.h"

QList<TagPaletteEntry> defaultTagPaletteIn(const LanguageEnvironment &language)
{
    QList<TagPaletteEntry> palette = defaultTagPalette();
    for (TagPaletteEntry &entry : palette)
        entry.name = language.text(defaultTagNameKey(entry.id));
    return palette;
}

QString defaultTagNameKey(const QString &id)
{
    return QStringLiteral("tag.default.") + id;
}
