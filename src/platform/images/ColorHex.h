#pragma once

#include <QColor>
#include <QString>

#include <optional>

// Colour codes as the settings store them: "#" and six hexadecimal digits
// RRGGBB, sRGB, fully opaque.
namespace Color {

// The colour of a code. One leading "#" is optional; the rest must be
// exactly six hexadecimal digits (either case, no sign, no spaces). None
// otherwise.
std::optional<QColor> fromHex(const QString &code);

// The code of a colour in upper-case digits, each component rounded to the
// nearest of 0 ... 255 (halves away from zero, out-of-range components
// clamped); opacity is not written. None for an invalid colour.
std::optional<QString> hexString(const QColor &color);

}  // namespace Color
