#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// A Linux path is bytes; the program holds it as text. Bytes that are not
// valid UTF-8 stand in the text as lone surrogates, U+DC80 + (byte - 0x80),
// which no valid UTF-8 can produce: the same form the platform layer gives
// the names it reads from the file system (NativeName). Where a data file
// keeps a path as bytes (the percent-escapes of a file URL), these turn the
// bytes into that text and back, so that a path that is not UTF-8 is kept as
// it is, rather than read with U+FFFD in it and written back as another path.

// The text that stands for the path `bytes`.
QString pathTextOfBytes(QByteArrayView bytes);

// The bytes `text` stands for: each U+DC80..U+DCFF as its byte, the rest as
// UTF-8.
QByteArray pathBytesOfText(QStringView text);
