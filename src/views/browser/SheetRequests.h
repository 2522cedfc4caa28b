#pragma once

#include "model/operations/TransferMode.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>

#include <variant>

// The values through which the browser pane asks for its sheets. Each sheet
// is shown while its field of the pane holds a value; a value with another
// identity replaces the sheet's content with a fresh one.

// The rename sheet, for one item.
struct RenameTarget {
    QString url;

    QString identity() const { return url; }
    friend bool operator==(const RenameTarget &, const RenameTarget &) = default;
};

// The delete confirmation. Every request has a new id, so a second request
// with the same count still shows a fresh sheet.
struct DeleteRequest {
    QUuid id;
    qint64 count = 0;  // marked items when the request was made

    QUuid identity() const { return id; }
    friend bool operator==(const DeleteRequest &, const DeleteRequest &) = default;
};

// The batch-rename sheet or the conflict sheet of a move or copy.
struct ActiveSheet {
    struct Conflict {
        TransferMode mode = TransferMode::move;
        QString destination;
        QList<QString> conflicts;  // the clashing sources, in the order of the marks
        QSet<QString> takenNames;  // the destination's entries and the sources' names

        friend bool operator==(const Conflict &, const Conflict &) = default;
    };
    struct BatchRename {
        QSet<QString> existingNames;  // every entry of the current folder

        friend bool operator==(const BatchRename &, const BatchRename &) = default;
    };

    std::variant<Conflict, BatchRename> sheet;

    // "batchRename", or "conflict-" + "move"/"copy" + "-" + the destination.
    QString identity() const;
    friend bool operator==(const ActiveSheet &, const ActiveSheet &) = default;
};
