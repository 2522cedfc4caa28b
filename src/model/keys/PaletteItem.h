#pragma once

#include "model/keys/KeyCommand.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <optional>
#include <variant>

class UuidSource;

// What a palette row stands for.
struct PaletteItemKind {
    // A command of the browser pane, with its localized label and the
    // display text of its current key.
    struct Command {
        KeyCommand command;
        QString label;
        std::optional<QString> shortcutHint;  // absent and "" are different hints

        friend bool operator==(const Command &a, const Command &b);
    };
    // A folder from the visit history.
    struct RecentFolder {
        QString url;  // compared as URL text: "/a/" and "/a" differ

        friend bool operator==(const RecentFolder &, const RecentFolder &) = default;
    };
    // A bookmarked folder, with the bookmark's own id and URL.
    struct Bookmark {
        QUuid id;
        QString url;
        QString displayName;

        friend bool operator==(const Bookmark &a, const Bookmark &b);
    };

    std::variant<Command, RecentFolder, Bookmark> value;

    friend bool operator==(const PaletteItemKind &, const PaletteItemKind &) = default;
};

// One row of the command palette. Every build gives the row a fresh id, so a
// row built again from the same command or folder is a different row.
struct PaletteItem {
    QUuid id;
    PaletteItemKind kind;
    QString title;
    std::optional<QString> subtitle;
    // Characters to highlight (user-perceived characters), strictly
    // increasing; they index the subtitle instead of the title when a
    // folder's full path outscored its name.
    QList<qint64> matchPositions;
    qint64 score = 0;  // higher first

    // A command row: titled with its label, its key hint as the subtitle.
    static PaletteItem command(UuidSource &ids, const KeyCommand &command, const QString &label,
                               const QString &keyHint, QList<qint64> matchPositions, qint64 score);
    // A visited folder: its name as the title, its full path below.
    static PaletteItem recentFolder(UuidSource &ids, const QString &url,
                                    QList<qint64> matchPositions, qint64 score);
    // A bookmarked folder: its name as title and display name, its path below.
    static PaletteItem bookmark(UuidSource &ids, const QUuid &bookmarkId, const QString &url,
                                QList<qint64> matchPositions, qint64 score);

    friend bool operator==(const PaletteItem &a, const PaletteItem &b);
};
