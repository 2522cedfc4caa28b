#pragma once

#include <QChar>
#include <QString>
#include <QUuid>

#include <optional>

inline bool isHexDigit(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
        || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

// The UUID of a text in the canonical form only: 36 characters, hexadecimal
// digits of either case in groups of 8-4-4-4-12 joined by "-" (no braces).
std::optional<QUuid> canonicalUuid(const QString &text);
