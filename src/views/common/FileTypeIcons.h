#pragma once

#include <QIcon>
#include <QString>

// The icon theme's picture of an item's type, for when the symbol font is
// not there: the MIME type's own icon, else its generic icon, told by the
// name's extension (never by reading the file); the folder icon for a
// folder. A null icon when the theme has none. Looked up once per extension.
// GUI thread only.
QIcon themedFileTypeIcon(const QString &name, bool isDirectory);
