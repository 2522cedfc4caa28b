#pragma once

#include <QString>

// Marks a localisation key that is written down away from its lookup (a list
// of key hints, a table of menu entries), so that the texts test finds it
// there as it finds every key handed straight to LanguageEnvironment::text:
//   KeyHintBarView::Hint {QStringLiteral("↑↓"), textKey("hint.move"), true}
inline QString textKey(const char *key)
{
    return QString::fromLatin1(key);
}
