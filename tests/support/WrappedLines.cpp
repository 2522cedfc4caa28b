/*
 * Checks wrapped lines against their source text. Each line's pixel width is compared with the
 * limit, then the joined lines without spaces are compared with the whole text, allowing one
 * ellipsis cut that keeps both ends. Faults are collected into one message instead of stopping at
 * the first.
 */
#include "support/WrappedLines.h"

#include <QFontMetrics>

#include <sstream>

QString withoutSpaces(QString text)
{
    text.remove(QLatin1Char(' '));
    text.remove(QLatin1Char('\n'));
    return text;
}

testing::AssertionResult readableLines(const QStringList &lines, const QFontMetrics &metrics,
                                       int width, const QString &text, qsizetype leastKept)
{
    std::ostringstream faults;
    for (const QString &line : lines) {
        const int advance = metrics.horizontalAdvance(line);
        if (advance > width)
            faults << "the line \"" << line.toStdString() << "\" takes " << advance << " pixels of "
                   << width << "\n";
    }
    const QString shown = withoutSpaces(lines.join(QString()));
    const QString whole = withoutSpaces(text);
    if (shown != whole) {
        // Finds the first U+2026 ellipsis; with leastKept 1, "ab…z" shown for "abcdz" passes,
        // since "ab" starts the text and "z" ends it.
        const qsizetype cut = shown.indexOf(QChar(0x2026));
        if (cut < 0) {
            faults << "neither whole nor cut in the middle\n";
        } else {
            if (cut < leastKept)
                faults << "the beginning is lost\n";
            if (shown.size() - cut - 1 < leastKept)
                faults << "the end is lost\n";
            if (!whole.startsWith(shown.left(cut)))
                faults << "the beginning is not the text's\n";
            if (!whole.endsWith(shown.mid(cut + 1)))
                faults << "the end is not the text's\n";
        }
    }
    // tellp() is zero only when no fault was written.
    if (faults.tellp() == 0)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << faults.str() << "shown: " << shown.toStdString();
}
