#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// How the user arranged the file table's columns: their order, widths and
// which are shown. Kept per folder as a small blob in the folder's settings;
// only the file table reads it.
//
// The blob is compact JSON written the same way every time, so two equal
// layouts have equal bytes and the folder settings are rewritten only when
// the layout really changed:
//   {"columns":[{"id":"name","width":320,"visible":true},...]}
// ids in visual order. A blob that cannot be read gives no layout, and the
// table falls back to the default.
struct ColumnLayout {
    struct Column {
        QString id;  // "name", "dateModified", "size" or "kind"
        int width = 0;
        bool visible = true;

        friend bool operator==(const Column &, const Column &) = default;
    };

    // Every column exactly once, in visual order.
    QList<Column> columns;

    friend bool operator==(const ColumnLayout &, const ColumnLayout &) = default;

    // The four column ids in their default order.
    static const QList<QString> &columnIds();
    // The column's default (ideal) and smallest widths; 0 for an unknown id.
    static int idealWidth(const QString &id);
    static int minimumWidth(const QString &id);
    // The table before the user changes anything: every column at its ideal
    // width, in the default order.
    static ColumnLayout defaults();

    // Each column at least its minimum width and the name column shown, the
    // rules every layout in use obeys.
    ColumnLayout normalized() const;

    QByteArray encoded() const;
    // None for bytes that are not a layout of exactly the four columns.
    static std::optional<ColumnLayout> decoded(const QByteArray &bytes);
};
