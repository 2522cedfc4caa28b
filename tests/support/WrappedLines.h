#pragma once

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

class QFontMetrics;

// `text` without its spaces and line breaks: what lines wrapped from it hold
// all of, since a line broken at a space may lose the space.
QString withoutSpaces(QString text);

// Whether every one of `lines` fits `width` in `metrics`, and together they
// show `text` whole or cut at one ellipsis that keeps at least `leastKept`
// characters of its beginning and as many of its end: a text that can still
// be read, whatever room it was wrapped into.
testing::AssertionResult readableLines(const QStringList &lines, const QFontMetrics &metrics,
                                       int width, const QString &text, qsizetype leastKept = 1);
