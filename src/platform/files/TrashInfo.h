#pragma once

#include <QByteArray>
#include <QDateTime>

#include <optional>

// The `.trashinfo` record of one item in a freedesktop.org Trash, beside the
// item in the trash's `info` folder.
struct TrashInfo {
    // The item's original path as the file system knows it (its bytes):
    // absolute in the home trash, relative to the volume's top folder in a
    // volume's trash, so the volume can be mounted elsewhere.
    QByteArray path;
    // Of a record to write: when the item went to the Trash. Written as
    // local time without a zone, as the desktop's Trash tools read it.
    QDateTime deletionDate;
    // Of a record read: its date's digits as written, read as UTC, never
    // moved by the reader's zone (an hour a clock skipped holds no local
    // time), so dates written in any zone compare.
    QDateTime writtenDate;

    // `deletionDate` as the record writes it: local time to the second,
    // "2026-12-14T13:45:02". Of a record read, its digits as written.
    QByteArray dateText() const;
    // The record's text. `Path` is percent-encoded except for the characters
    // URIs leave as they are and "/", so a name holding "%", a newline or any
    // bytes reads back exactly.
    QByteArray text() const;
    // The record in `text`; none when it lacks a `Path` or a valid
    // `DeletionDate`.
    static std::optional<TrashInfo> parse(const QByteArray &text);
};

// The name an item takes in a trash's `files` folder on try `attempt` (0 is
// the first): its own name, then the name with ".2" ... ".9", then with
// eight hexadecimal digits of `random`, each put before a short extension.
// The result has at most `maxBytes` bytes: a longer name is shortened at a
// character boundary (the original stays in the record's `Path`). Empty when
// `maxBytes` leaves no room for a name.
QByteArray trashEntryName(const QByteArray &name, int attempt, qsizetype maxBytes, quint32 random);

// Whether `entry` is a name trashEntryName gives `name` on some try with
// `maxBytes`, whatever its `random`.
bool isTrashEntryNameOf(const QByteArray &entry, const QByteArray &name, qsizetype maxBytes);
