#pragma once

#include <QString>

#include <functional>

// The extension of a file name: the text after its last ".", empty when
// there is no ".", when the name begins with its only "." (".profile") or
// when the "." is the last character ("notes.").
QString nameExtension(const QString &name);

// The name without "." and its extension; the whole name when the extension
// is empty.
QString nameStem(const QString &name);

// `base` + "." + `extension`, or `base` alone for an empty extension.
QString appendingExtension(const QString &base, const QString &extension);

// The first of "stem 2.ext", "stem 3.ext", … for `name` that `isTaken`
// refuses; the number goes before the extension so that the item keeps its
// type.
QString firstFreeNumberedName(const QString &name,
                              const std::function<bool(const QString &)> &isTaken);
