#pragma once

#include <QList>
#include <QString>

// A run of UTF-16 code units of a text, for painting it in another colour.
struct TextRange {
    qsizetype start = 0;
    qsizetype length = 0;

    friend bool operator==(const TextRange &, const TextRange &) = default;
};

// The code-unit ranges of the characters at `positions` of `text`, where a
// position counts user-perceived characters (extended grapheme clusters), as
// the fuzzy matcher reports them: a combining mark or an emoji sequence is
// lit as a whole with its base. Positions outside the text are skipped; the
// ranges come in the order of the positions, one per position.
QList<TextRange> graphemeHighlightRanges(const QString &text, const QList<qint64> &positions);
