#include "model/operations/ItemOperationError.h"

ItemOperationError::ItemOperationError(Case kind, QString item, QString reason,
                                       QStringList stranded, const Texts &texts)
    : m_case(kind)
    , m_item(std::move(item))
    , m_reason(std::move(reason))
    , m_stranded(std::move(stranded))
    , m_texts(&texts)
{ }

QString ItemOperationError::userMessage() const
{
    const auto text = [](const char16_t *t) { return QString::fromUtf16(t); };
    switch (m_case) {
    case Case::permissionDenied:
        return QStringLiteral("権限がないため「") + displayName() + text(m_texts->permissionDenied);
    case Case::failed:
        if (m_reason.isEmpty())
            return QStringLiteral("「") + displayName() + text(m_texts->failedNoReason);
        return QStringLiteral("「") + displayName() + text(m_texts->failedReasonInfix) + m_reason
            + text(m_texts->failedSuffix);
    case Case::rollbackFailed:
        if (m_stranded.isEmpty())
            return text(m_texts->rollbackFailedEmpty);
        return text(m_texts->rollbackFailedPrefix) + m_stranded.join(QStringLiteral("、"))
            + text(m_texts->rollbackFailedSuffix);
    }
    return {};
}
