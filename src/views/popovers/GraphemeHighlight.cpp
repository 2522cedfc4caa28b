#include "views/popovers/GraphemeHighlight.h"

#include <QTextBoundaryFinder>

#include <vector>

QList<TextRange> graphemeHighlightRanges(const QString &text, const QList<qint64> &positions)
{
    QList<TextRange> ranges;
    if (positions.isEmpty() || text.isEmpty())
        return ranges;
    // The boundaries once, then each position is a look-up: the palette
    // paints every visible row on each keystroke.
    std::vector<qsizetype> boundaries {0};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype next = finder.toNextBoundary(); next != -1; next = finder.toNextBoundary())
        boundaries.push_back(next);
    const qint64 characters = qint64(boundaries.size()) - 1;
    ranges.reserve(positions.size());
    for (const qint64 p : positions) {
        if (p < 0 || p >= characters)
            continue;
        const qsizetype start = boundaries[std::size_t(p)];
        ranges.append({start, boundaries[std::size_t(p) + 1] - start});
    }
    return ranges;
}
