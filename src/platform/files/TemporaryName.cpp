/*
 * Builds a temporary name from an item's name and a tag. The name is shortened by whole characters
 * so that the UTF-8 result stays within kLongestFileName bytes.
 */
#include "platform/files/TemporaryName.h"

namespace {

// The longest start of `name` whose UTF-8 form fits `budget` bytes, never
// splitting a character (a surrogate pair counts as one).
QString fittingStart(const QString &name, qsizetype budget)
{
    qsizetype bytes = 0;
    qsizetype end = 0;
    while (end < name.size()) {
        // A lone surrogate with no low half after it counts as a single unit.
        const bool pair = name.at(end).isHighSurrogate() && end + 1 < name.size()
            && name.at(end + 1).isLowSurrogate();
        const qsizetype units = pair ? 2 : 1;
        // Each character's own UTF-8 size is added; for example, "é" takes 2 bytes of the budget.
        const qsizetype size = QStringView(name).sliced(end, units).toUtf8().size();
        if (bytes + size > budget)
            break;
        bytes += size;
        end += units;
    }
    return name.left(end);
}

}  // namespace

QString temporaryItemName(const QString &name, const QString &tag, TemporaryVisibility visibility)
{
    const QString prefix
        = visibility == TemporaryVisibility::hidden ? QStringLiteral(".") : QString();
    const QString suffix = QLatin1Char('.') + tag + QStringLiteral(".tmp");
    // Example: a hidden name with a 36-character tag has a 1-byte prefix and a 41-byte suffix,
    // leaving 213 bytes for the name.
    const qsizetype budget = kLongestFileName - prefix.toUtf8().size() - suffix.toUtf8().size();
    // With no room for even one byte of the name, only prefix, tag and ".tmp" remain.
    if (budget <= 0)
        return prefix + tag + QStringLiteral(".tmp");
    return prefix + fittingStart(name, budget) + suffix;
}
