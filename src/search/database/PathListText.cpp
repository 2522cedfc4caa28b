/*
 * Builds the bracketed, comma-separated list by escaping each path character by character, so no
 * path can end its quotes early or break the log line.
 */
#include "search/database/PathListText.h"

QString quotedPathList(const QStringList &paths)
{
    QString text = QStringLiteral("[");
    for (qsizetype i = 0; i < paths.size(); ++i) {
        if (i > 0)
            text += QStringLiteral(", ");
        text += QLatin1Char('"');
        for (const QChar c : paths.at(i)) {
            if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
                text += QLatin1Char('\\') + c;
            else if (c.unicode() < 0x20 || c.unicode() == 0x7F)
                text += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                text += c;
        }
        text += QLatin1Char('"');
    }
    return text + QLatin1Char(']');
}
