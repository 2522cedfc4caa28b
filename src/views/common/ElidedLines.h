#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

// `text` broken into lines no wider than `width` in `font` (at word
// boundaries where it can, anywhere where it must), at most `maxLines` of
// them: a text that needs more is shortened in the middle with "…", so that
// its beginning and its end (a file name's extension) stay.
QStringList middleElidedLines(const QString &text, const QFont &font, int width, int maxLines);
