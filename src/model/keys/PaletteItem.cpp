/*
 * Builds command-palette rows of the three kinds and compares rows and kinds. Each factory draws a
 * new id from the UuidSource, and for folders derives the title and subtitle from the URL. Text
 * fields are compared with textEquals, while ids, URLs, commands, match positions and scores are
 * compared with plain ==.
 */
#include "model/keys/PaletteItem.h"

#include "model/files/Paths.h"
#include "model/basics/Text.h"
#include "model/basics/UuidSource.h"

namespace {

// Two absent values are equal, and an absent value never equals a present one, so "" and no hint
// differ.
bool optionalTextEquals(const std::optional<QString> &a, const std::optional<QString> &b)
{
    if (a.has_value() != b.has_value())
        return false;
    return !a || textEquals(*a, *b);
}

}  // namespace

bool operator==(const PaletteItemKind::Command &a, const PaletteItemKind::Command &b)
{
    return a.command == b.command && textEquals(a.label, b.label)
        && optionalTextEquals(a.shortcutHint, b.shortcutHint);
}

bool operator==(const PaletteItemKind::Bookmark &a, const PaletteItemKind::Bookmark &b)
{
    return a.id == b.id && a.url == b.url && textEquals(a.displayName, b.displayName);
}

// The key hint fills both the kind's shortcutHint and the subtitle, so a command row always has a
// subtitle, though it may be empty.
PaletteItem PaletteItem::command(UuidSource &ids, const KeyCommand &command, const QString &label,
                                 const QString &keyHint, QList<qint64> matchPositions, qint64 score)
{
    return {ids.make(),
            {PaletteItemKind::Command {command, label, keyHint}},
            label,
            keyHint,
            std::move(matchPositions),
            score};
}

// The folder's last path component becomes the title and its whole path the subtitle.
PaletteItem PaletteItem::recentFolder(UuidSource &ids, const QString &url,
                                      QList<qint64> matchPositions, qint64 score)
{
    return {ids.make(),
            {PaletteItemKind::RecentFolder {url}},
            urlLastPathComponent(url),
            urlPath(url),
            std::move(matchPositions),
            score};
}

PaletteItem PaletteItem::bookmark(UuidSource &ids, const QUuid &bookmarkId, const QString &url,
                                  QList<qint64> matchPositions, qint64 score)
{
    // Computed once, the name serves as both the bookmark's displayName and the row's title.
    const QString name = urlLastPathComponent(url);
    return {ids.make(),
            {PaletteItemKind::Bookmark {bookmarkId, url, name}},
            name,
            urlPath(url),
            std::move(matchPositions),
            score};
}

bool operator==(const PaletteItem &a, const PaletteItem &b)
{
    return a.id == b.id && a.kind == b.kind && textEquals(a.title, b.title)
        && optionalTextEquals(a.subtitle, b.subtitle) && a.matchPositions == b.matchPositions
        && a.score == b.score;
}
