/*
 * Formats the one-line latency record of a search result change: the number of hits shown, the
 * quoted query, the state name, the time to propagate, and the end-to-end time, printed as "-"
 * when it is absent.
 */
#include "views/popovers/SearchRenderTrace.h"

namespace {

double milliseconds(std::chrono::nanoseconds duration)
{
    // Example: 1,500,000 ns gives 1.5.
    return double(duration.count()) / 1'000'000.0;
}

}  // namespace

QString searchRenderTraceLine(qsizetype displayed, const QString &query, const char *state,
                              std::chrono::nanoseconds prop,
                              std::optional<std::chrono::nanoseconds> e2e)
{
    // Example: 2,250,000 ns prints "2.250ms"; the propagation time, printed with %f, shows six
    // decimals.
    const QString endToEnd
        = e2e ? QString::asprintf("%.3fms", milliseconds(*e2e)) : QStringLiteral("-");
    // The query goes in as an argument, never into the format.
    return QString::asprintf("displayed=%ld q=\"%s\" state=%s prop=%fms e2e=%s", long(displayed),
                             qUtf8Printable(query), state, milliseconds(prop),
                             qUtf8Printable(endToEnd));
}
