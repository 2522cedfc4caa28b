/*
 * Wraps text into lines with QTextLayout; when the text needs more lines than allowed, a binary
 * search finds the longest head and tail around an ellipsis that still fit.
 */
#include "views/common/ElidedLines.h"

#include <QTextLayout>
#include <QTextOption>

namespace {

// Each line is laid out at `width` until the layout runs out of text, and the result holds the
// substrings the lines cover, in order.
QStringList wrapped(const QString &text, const QFont &font, int width)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        lines << text.mid(line.textStart(), line.textLength());
    }
    layout.endLayout();
    return lines;
}

// Keeps a surrogate pair whole at a cut.
qsizetype headLength(const QString &text, qsizetype length)
{
    if (length > 0 && length < text.size() && text.at(length - 1).isHighSurrogate())
        --length;
    return length;
}

qsizetype tailLength(const QString &text, qsizetype length)
{
    // When the tail would begin on the second half of a pair, one character fewer is kept.
    const qsizetype start = text.size() - length;
    if (length > 0 && start > 0 && text.at(start).isLowSurrogate())
        --length;
    return length;
}

}  // namespace

QStringList middleElidedLines(const QString &text, const QFont &font, int width, int maxLines)
{
    // A zero or negative width is taken as one.
    width = std::max(1, width);
    QStringList lines = wrapped(text, font, width);
    if (lines.size() <= maxLines)
        return lines;
    // The longest middle cut that fits: the fit shrinks as more is kept.
    const QString ellipsis(QChar(0x2026));
    qsizetype low = 0;
    // `kept` counts the characters that stay, from 0 (the ellipsis alone) to all but one: kept 7
    // keeps the first 4 and the last 3.
    qsizetype high = text.size() - 1;
    // The ellipsis alone is the answer when even kept 0 needs too many lines.
    QStringList best = wrapped(ellipsis, font, width);
    while (low <= high) {
        const qsizetype kept = (low + high) / 2;
        const qsizetype tail = tailLength(text, kept / 2);
        const qsizetype head = headLength(text, kept - kept / 2);
        const QStringList candidate
            = wrapped(text.left(head) + ellipsis + text.right(tail), font, width);
        if (candidate.size() <= maxLines) {
            best = candidate;
            low = kept + 1;
        } else {
            high = kept - 1;
        }
    }
    return best;
}
