#pragma once

#include <QIcon>
#include <QString>

// The kinds of item the file table, the thumbnail panel and the search tell
// apart by picture. Each has a symbol bundled with the program, so that every
// kind is recognisable on a desktop without an icon theme.
enum class FileKind {
    folder,
    document,
    text,
    image,
    audio,
    video,
    archive,
    code,
    pdf,
    link,
    executable,
    unknown
};

// The kind of an item, told by its name's extension (never by reading the
// file) or its being a folder.
FileKind fileKindOf(const QString &name, bool isDirectory);

// The bundled symbol (SymbolIcons) that pictures `kind`.
QString fileKindSymbol(FileKind kind);

// The icon theme's picture of an item's type, for when the symbol font is
// not there: the MIME type's own icon, else its generic icon, told by the
// name's extension (never by reading the file); the folder icon for a
// folder. A null icon when the theme has none. Looked up once per extension.
// GUI thread only.
QIcon themedFileTypeIcon(const QString &name, bool isDirectory);
