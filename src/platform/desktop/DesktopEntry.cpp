/*
 * Reads a .desktop file's content into a DesktopEntry: the key-file parser splits it into groups,
 * and only the first group named "Desktop Entry" is read. String values are unescaped by the
 * key-file rules, MimeType is split as a list, and a flag counts as set only for the exact text
 * "true".
 */
#include "platform/desktop/DesktopEntry.h"

#include "platform/desktop/KeyFile.h"

namespace {

bool isTrue(const std::optional<QString> &value)
{
    // An absent key compares unequal, so a missing Hidden, NoDisplay or Terminal reads as false,
    // as does "True".
    return value == QStringLiteral("true");
}

std::optional<QString> localizedName(const KeyFileGroup &group, const QString &locale)
{
    if (locale.isEmpty())
        return std::nullopt;
    // The part before the first underscore: "ja_JP" gives "ja"; a plain "ja" gives itself and is
    // looked up twice.
    const QString language = locale.section(QLatin1Char('_'), 0, 0);
    for (const QString &tag : {locale, language}) {
        if (auto name = group.value(QStringLiteral("Name[") + tag + QLatin1Char(']')))
            return name;
    }
    return std::nullopt;
}

}  // namespace

std::optional<DesktopEntry> parseDesktopEntry(const QByteArray &content, const QString &locale)
{
    for (const KeyFileGroup &group : parseKeyFile(content)) {
        if (group.name != QLatin1String("Desktop Entry"))
            continue;
        DesktopEntry entry;
        entry.isApplication = group.value(QStringLiteral("Type")) == QStringLiteral("Application");
        entry.name = unescapeKeyFileString(
            localizedName(group, locale)
                .value_or(group.value(QStringLiteral("Name")).value_or(QString())));
        entry.exec = unescapeKeyFileString(group.value(QStringLiteral("Exec")).value_or(QString()));
        entry.workingDirectory
            = unescapeKeyFileString(group.value(QStringLiteral("Path")).value_or(QString()));
        entry.mimeTypes
            = splitKeyFileList(group.value(QStringLiteral("MimeType")).value_or(QString()));
        entry.hidden = isTrue(group.value(QStringLiteral("Hidden")));
        entry.noDisplay = isTrue(group.value(QStringLiteral("NoDisplay")));
        entry.terminal = isTrue(group.value(QStringLiteral("Terminal")));
        return entry;
    }
    return std::nullopt;
}
