/*
 * Runtime lookups over the command and menu tables: default keys, keywords for each payload, menu
 * rows by name, and their catalogue hints.
 */
#include "model/keys/KeyCommandTable.h"

QString KeyCommandInfo::defaultKey() const
{
    return isRebindable() ? QString::fromUtf8(key.text) : QString();
}

QString KeyCommandInfo::keywordsOf(const KeyCommand &command) const
{
    for (const KeyCommandVariant &variant : variants) {
        // The first variant equal in both case and payload wins; otherwise the row's keywords are
        // used.
        if (variant.command == command)
            return QLatin1String(variant.keywords);
    }
    return QLatin1String(keywords);
}

const MenuCommandInfo *menuCommandInfo(std::string_view name)
{
    for (const MenuCommandInfo &row : menuCommandTable) {
        if (name == row.name)
            return &row;
    }
    return nullptr;
}

QString menuCommandHint(const MenuCommandInfo &row)
{
    if (row.catalogueHint)
        return QString::fromUtf8(row.catalogueHint);
    // Without an explicit hint, a leading "Ctrl+" becomes the Command symbol: "Ctrl+T" gives "⌘T".
    QString hint = QString::fromLatin1(row.shortcut);
    if (hint.startsWith(QLatin1String("Ctrl+")))
        hint.replace(0, 5, QStringLiteral("\u2318"));
    return hint;
}
