/*
 * Holds one failed item operation and turns it into a localized message. The message key is chosen
 * from the operation's Texts by case, and by whether a reason or stranded names are present.
 */
#include "model/operations/ItemOperationError.h"

// Only a pointer to the Texts is kept, so they must outlive the error, as a function-local static
// does.
ItemOperationError::ItemOperationError(Case kind, QString item, LocalizedText reason,
                                       QStringList stranded, const Texts &texts)
    : m_case(kind)
    , m_item(std::move(item))
    , m_reason(std::move(reason))
    , m_stranded(std::move(stranded))
    , m_texts(&texts)
{ }

LocalizedText ItemOperationError::userMessage() const
{
    const auto key = [](const char *k) { return QString::fromLatin1(k); };
    const auto name = [this] { return LocalizedText::verbatimText(displayName()); };
    switch (m_case) {
    case Case::permissionDenied:
        return LocalizedText::fromKey(key(m_texts->permissionDenied), {name()});
    case Case::failed:
        // A failure with no known reason gets the shorter text that carries the name alone.
        if (m_reason.isEmpty())
            return LocalizedText::fromKey(key(m_texts->failed), {name()});
        return LocalizedText::fromKey(key(m_texts->failedBecause), {name(), m_reason});
    case Case::refused:
        return LocalizedText::fromKey(key(m_texts->refusedBecause), {name(), m_reason});
    case Case::rollbackFailed:
        if (m_stranded.isEmpty())
            return LocalizedText::fromKey(key(m_texts->rollbackFailed));
        return LocalizedText::fromKey(key(m_texts->rollbackFailedNames),
                                      {LocalizedText::listOf(m_stranded)});
    }
    return {};
}
