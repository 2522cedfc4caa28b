/*
 * Splits a query into lower-cased grapheme clusters, each put in NFC, and records the single
 * UTF-16 unit of every cluster that has exactly one.
 */
#include "model/keys/PreparedQuery.h"

#include "model/basics/Text.h"

#include <QTextBoundaryFinder>

namespace FuzzyMatcher {

PreparedQuery::PreparedQuery(const QString &query)
{
    const QString lower = query.toLower();
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, lower);
    qsizetype start = 0;
    for (qsizetype end = finder.toNextBoundary(); end != -1; end = finder.toNextBoundary()) {
        QueryCharacter c {nfc(lower.sliced(start, end - start)), 0};
        // "e" followed by a combining acute composes to the single unit "é"; a cluster that stays
        // longer, such as a surrogate pair, clears singleUnits.
        if (c.text.size() == 1)
            c.unit = c.text.front().unicode();
        else
            m_singleUnits = false;
        m_characters.append(std::move(c));
        start = end;
    }
}

}  // namespace FuzzyMatcher
