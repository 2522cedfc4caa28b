#pragma once

#include <QString>

// A text for a widget that reads "&" as a mnemonic marker (buttons, tabs,
// menu entries, labels with a buddy): every "&" doubled, so a name such as
// "R&D" or a text such as "Prefix & Suffix" shows as written.
inline QString shownAsWritten(QString text)
{
    return text.replace(QLatin1Char('&'), QLatin1String("&&"));
}
