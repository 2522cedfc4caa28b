#pragma once

#include <QImage>

class QMimeType;

// The icon theme's picture of a file type (its own icon, else its generic
// one, else a plain document), `size` pixels square; a null image where no
// icon theme has one. GUI thread only.
QImage typeIcon(const QMimeType &type, int size);
