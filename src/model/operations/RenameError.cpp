/*
 * Builds rename errors and their messages: the case, plus a reason only for other, picks a
 * translation key, and the constructor renders that message once so what() returns bytes the error
 * itself owns.
 */
#include "model/operations/RenameError.h"

// m_what is built last from userMessage(), which reads m_case and m_reason; the members'
// declaration order makes them ready first.
RenameError::RenameError(Case kind, LocalizedText reason)
    : m_case(kind)
    , m_reason(std::move(reason))
    , m_what(userMessage().describe().toUtf8())
{ }

RenameError RenameError::other(LocalizedText reason)
{
    return RenameError(Case::other, std::move(reason));
}

RenameError RenameError::collision()
{
    return RenameError(Case::collision, {});
}

RenameError RenameError::permissionDenied()
{
    return RenameError(Case::permissionDenied, {});
}

LocalizedText RenameError::userMessage() const
{
    switch (m_case) {
    case Case::other:
        if (m_reason.isEmpty())
            return LocalizedText::fromKey(QStringLiteral(QT_TRID_NOOP("rename.failure.other")));
        return LocalizedText::fromKey(QStringLiteral(QT_TRID_NOOP("rename.failure.otherBecause")),
                                      {m_reason});
    case Case::collision:
        return LocalizedText::fromKey(QStringLiteral(QT_TRID_NOOP("rename.failure.collision")));
    case Case::permissionDenied:
        return LocalizedText::fromKey(
            QStringLiteral(QT_TRID_NOOP("rename.failure.permissionDenied")));
    }
    return {};
}
