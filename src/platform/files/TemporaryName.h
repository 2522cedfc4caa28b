#pragma once

#include <QString>

// Whether a temporary name starts with "." (hidden from listings).
enum class TemporaryVisibility { hidden, shown };

// The name of a temporary or set-aside item made from `name` and a unique
// `tag` (a UUID's text): ["."] + name + "." + tag + ".tmp". A file name holds
// at most 255 bytes, so a long `name` is cut, by whole characters, until the
// result fits; the tag keeps it unique. Only a tag too long to leave room for
// any of the name drops the name altogether.
QString temporaryItemName(const QString &name, const QString &tag, TemporaryVisibility visibility);

// The longest file name, in bytes, that Linux file systems take.
constexpr qsizetype kLongestFileName = 255;
