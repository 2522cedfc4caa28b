#include "services/language/DefaultTagPalette.h"

#include "services/language/LanguageEnvironment.h"

#include <QHash>

QList<TagPaletteEntry> defaultTagPaletteIn(const LanguageEnvironment &language)
{
    const QHash<QString, QString> names {
        {QStringLiteral("red"), language.text(QStringLiteral("tag.default.red"))},
        {QStringLiteral("orange"), language.text(QStringLiteral("tag.default.orange"))},
        {QStringLiteral("yellow"), language.text(QStringLiteral("tag.default.yellow"))},
        {QStringLiteral("green"), language.text(QStringLiteral("tag.default.green"))},
        {QStringLiteral("blue"), language.text(QStringLiteral("tag.default.blue"))},
        {QStringLiteral("purple"), language.text(QStringLiteral("tag.default.purple"))},
        {QStringLiteral("gray"), language.text(QStringLiteral("tag.default.gray"))},
    };
    QList<TagPaletteEntry> palette = defaultTagPalette();
    for (TagPaletteEntry &entry : palette)
        entry.name = names.value(entry.id, entry.name);
    return palette;
}
