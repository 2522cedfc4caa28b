#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

// Linux file names are bytes. A name that is not valid UTF-8 cannot survive
// the trip through QString (it would come back with U+FFFD in it and name
// another file), so such names are recognised and left out instead.

// Whether every byte is below 0x80.
bool isAscii(QByteArrayView bytes);

// Whether `bytes` is well-formed UTF-8: no stray continuation bytes, no
// overlong forms, no surrogates, nothing above U+10FFFF.
bool isValidUtf8(QByteArrayView bytes);

// The text of `bytes` when they are valid UTF-8.
std::optional<QString> decodeUtf8Strictly(QByteArrayView bytes);
