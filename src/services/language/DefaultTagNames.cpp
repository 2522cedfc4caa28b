/*
 * Names tag palette entries. shownTagName looks up a default colour's name in the interface
 * language by its key. startingTagNames loads the table of each AppLanguage once and returns a
 * test for whether a stored name is still a default name.
 */
#include "services/language/DefaultTagNames.h"

#include "model/basics/Text.h"
#include "services/language/LanguageEnvironment.h"

#include <algorithm>

QString defaultTagNameKey(const QString &id)
{
    return QStringLiteral("tag.default.") + id;
}

QString shownTagName(const TagPaletteEntry &entry, const LanguageEnvironment &language)
{
    if (!entry.hasDefaultName)
        return entry.name;
    const QString key = defaultTagNameKey(entry.id);
    const QString text = language.text(key);
    // A key missing from the table comes back as itself, which is the sign to fall back to the
    // stored name.
    return text == key ? entry.name : text;
}

StartingTagName startingTagNames(const QString &tableFolder)
{
    QList<LanguageBundle> tables;
    for (const auto &[language, code] : EnumCases<AppLanguage>::cases)
        tables << LanguageEnvironment::bundleForLanguage(language, QLocale(), tableFolder);
    // The tables are captured by value, so the test can outlive this call and loads nothing per
    // entry.
    return [tables](const TagPaletteEntry &entry) {
        if (hasEnglishDefaultName(entry))
            return true;
        const QString key = defaultTagNameKey(entry.id);
        return std::any_of(tables.cbegin(), tables.cend(), [&](const LanguageBundle &table) {
            const QString name = table.text(key);
            // A table without the key gives the key back, which must not count as a match even if
            // the user named the entry exactly that.
            return name != key && textEquals(name, entry.name);
        });
    };
}
