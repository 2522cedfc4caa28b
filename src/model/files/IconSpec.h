#pragma once

#include <QHash>
#include <QString>

// The small coloured icon of a row of the file list: a glyph of the bundled
// symbol font, its colour, and the name of the symbol image that stands in
// when the font cannot be used (a later view maps these names to themed
// icons).
struct IconSpec {
    QString glyph;  // one private-use character of the symbol font
    QString colorHex;  // "#RRGGBB", upper-case digits
    QString sfSymbol;  // symbol image name, e.g. "doc.text"

    friend bool operator==(const IconSpec &, const IconSpec &) = default;

    // Keyed by the whole file name in lower case ("readme.md", ".git").
    static const QHash<QString, IconSpec> &iconsByFileName();
    // Keyed by the extension in lower case, without the dot ("rs", "jpeg").
    static const QHash<QString, IconSpec> &iconsByExtension();
    static IconSpec folderIcon();
    static IconSpec fileIcon();

    // The icon of an item: its lower-cased name in the name table (folders
    // too), else the folder icon for a folder, else its lower-cased
    // `extension` (the text after the last "." of the name, empty when there
    // is none) in the extension table, else the file icon. Safe from any
    // thread; the tables are built once, on first use.
    static IconSpec lookup(const QString &name, const QString &extension, bool isDirectory);
};
