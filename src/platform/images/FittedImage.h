#pragma once

#include <QImage>
#include <QSize>

class QImageReader;

// Decodes the reader's picture, turned as its metadata says and scaled down
// (never up) to fit in `bounds` while decoding, which keeps a large picture
// from being decoded at full size first. Null when it cannot be decoded.
QImage readFittedImage(QImageReader &reader, QSize bounds);

// `image` scaled down (never up) to fit in `bounds`.
QImage fittedImage(QImage image, QSize bounds);
