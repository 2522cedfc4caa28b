#pragma once

#include "model/basics/LocalizedText.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <exception>

// The shape shared by the errors of the multi-item file operations: the item
// that failed (for lack of permission, or with the system's reason), the
// item for which the operation was refused before its first step (nothing
// was touched, so nothing was put back), or the names of the items the undo
// could not put back. Each operation supplies the
// table keys of its messages; a view looks them up in the interface language.
class ItemOperationError : public std::exception {
public:
    enum class Case { permissionDenied, failed, refused, rollbackFailed };

    Case kind() const { return m_case; }
    // The item's name; for DeleteError the item's path.
    const QString &item() const { return m_item; }
    // Why the item failed, when known (an empty text otherwise).
    const LocalizedText &reason() const { return m_reason; }
    const QStringList &stranded() const { return m_stranded; }

    // What the sheet or alert shows.
    LocalizedText userMessage() const;
    // The message's keys and arguments, for the log.
    const char *what() const noexcept override { return m_what.constData(); }

    // The table keys of one operation's messages.
    struct Texts {
        const char *permissionDenied;  // %1 the name
        const char *failedBecause;  // %1 the name, %2 the reason
        const char *failed;  // %1 the name
        const char *refusedBecause;  // %1 the name, %2 the reason
        const char *rollbackFailed;
        const char *rollbackFailedNames;  // %1 the names not put back
    };

protected:
    ItemOperationError(Case kind, QString item, LocalizedText reason, QStringList stranded,
                       const Texts &texts);

    // The name shown between the corner brackets.
    virtual QString displayName() const { return m_item; }
    void finish() { m_what = userMessage().describe().toUtf8(); }

    bool samePayload(const ItemOperationError &other) const
    {
        return m_case == other.m_case && m_item == other.m_item && m_reason == other.m_reason
            && m_stranded == other.m_stranded;
    }

private:
    Case m_case;
    QString m_item;
    LocalizedText m_reason;
    QStringList m_stranded;
    const Texts *m_texts;
    QByteArray m_what;
};

// The factories of one concrete error type; Derived befriends this template
// and has the constructor (Case, item, reason, stranded).
template<typename Derived>
class ItemOperationErrorOf : public ItemOperationError {
public:
    static Derived permissionDenied(QString item)
    {
        return Derived(Case::permissionDenied, std::move(item), {}, {});
    }
    static Derived failed(QString item, LocalizedText reason = {})
    {
        return Derived(Case::failed, std::move(item), std::move(reason), {});
    }
    // Refused before any step: nothing changed.
    static Derived refused(QString item, LocalizedText reason)
    {
        return Derived(Case::refused, std::move(item), std::move(reason), {});
    }
    static Derived rollbackFailed(QStringList strandedNames)
    {
        return Derived(Case::rollbackFailed, {}, {}, std::move(strandedNames));
    }

    friend bool operator==(const Derived &a, const Derived &b) { return a.samePayload(b); }

protected:
    using ItemOperationError::ItemOperationError;
};
