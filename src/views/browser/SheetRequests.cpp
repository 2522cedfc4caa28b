/*
 * Derives the identity that decides whether a new request replaces the shown sheet: a conflict's
 * joins its mode and destination, while every batch rename shares one.
 */
#include "views/browser/SheetRequests.h"

QString ActiveSheet::identity() const
{
    if (const auto *conflict = std::get_if<Conflict>(&sheet)) {
        const QString mode = conflict->mode == TransferMode::copy ? QStringLiteral("copy")
                                                                  : QStringLiteral("move");
        return QStringLiteral("conflict-") + mode + QLatin1Char('-') + conflict->destination;
    }
    return QStringLiteral("batchRename");
}
