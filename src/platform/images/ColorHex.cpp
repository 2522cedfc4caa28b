/*
 * Converts between QColor and the settings' six-digit hex codes: parsing folds each digit into one
 * integer, and writing rounds each component to 0 ... 255.
 */
#include "platform/images/ColorHex.h"

#include <algorithm>
#include <cmath>

namespace {

// The value of one hexadecimal digit, or -1.
int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

int channel(float component)
{
    // Scales 0 ... 1 to 0 ... 255 and rounds, so 0.5 gives 127.5, which std::lround takes to 128.
    return std::clamp(int(std::lround(double(component) * 255.0)), 0, 255);
}

}  // namespace

namespace Color {

std::optional<QColor> fromHex(const QString &code)
{
    const QStringView digits
        = code.startsWith(QLatin1Char('#')) ? QStringView(code).mid(1) : QStringView(code);
    // Counted after one optional '#' is stripped, so "##12345" passes this check but its second
    // '#' then fails as a digit.
    if (digits.size() != 6)
        return std::nullopt;
    int value = 0;
    for (const QChar c : digits) {
        const int digit = hexDigit(c);
        if (digit < 0)
            return std::nullopt;
        // Six digits fit in 24 bits: "1A2B3C" becomes 0x1A2B3C, which is split below into 26, 43
        // and 60.
        value = value * 16 + digit;
    }
    return QColor::fromRgb((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
}

std::optional<QString> hexString(const QColor &color)
{
    if (!color.isValid())
        return std::nullopt;
    // Extended RGB keeps components outside 0 ... 1, which are clamped below.
    const QColor rgb = color.spec() == QColor::ExtendedRgb ? color : color.toRgb();
    QString code = QStringLiteral("#");
    for (const float component : {rgb.redF(), rgb.greenF(), rgb.blueF()})
        code += QStringLiteral("%1").arg(channel(component), 2, 16, QLatin1Char('0')).toUpper();
    return code;
}

}  // namespace Color
