#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <exception>

// The shape shared by the errors of the multi-item file operations: the item
// that failed (for lack of permission, or with the system's reason), or the
// names of the items the undo could not put back. Each operation supplies its
// own fixed Japanese texts.
class ItemOperationError : public std::exception {
public:
    enum class Case { permissionDenied, failed, rollbackFailed };

    Case kind() const { return m_case; }
    // The item's name; for DeleteError the item's path.
    const QString &item() const { return m_item; }
    const QString &reason() const { return m_reason; }
    const QStringList &stranded() const { return m_stranded; }

    QString userMessage() const;
    const char *what() const noexcept override { return m_what.constData(); }

    // The fixed texts around the payloads, "「name」" style.
    struct Texts {
        const char16_t *permissionDenied;  // "権限がないため「" + name + this
        const char16_t *failedReasonInfix;  // "「" + name + this + reason + failedSuffix
        const char16_t *failedNoReason;  // "「" + name + this
        const char16_t *failedSuffix;
        const char16_t *rollbackFailedEmpty;
        const char16_t *rollbackFailedPrefix;  // this + names + rollbackFailedSuffix
        const char16_t *rollbackFailedSuffix;
    };

protected:
    ItemOperationError(Case kind, QString item, QString reason, QStringList stranded,
                       const Texts &texts);

    // The name shown between the corner brackets.
    virtual QString displayName() const { return m_item; }
    void finish() { m_what = userMessage().toUtf8(); }

    bool samePayload(const ItemOperationError &other) const
    {
        return m_case == other.m_case && m_item == other.m_item && m_reason == other.m_reason
            && m_stranded == other.m_stranded;
    }

private:
    Case m_case;
    QString m_item;
    QString m_reason;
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
    static Derived failed(QString item, QString reason)
    {
        return Derived(Case::failed, std::move(item), std::move(reason), {});
    }
    static Derived rollbackFailed(QStringList strandedNames)
    {
        return Derived(Case::rollbackFailed, {}, {}, std::move(strandedNames));
    }

    friend bool operator==(const Derived &a, const Derived &b) { return a.samePayload(b); }

protected:
    using ItemOperationError::ItemOperationError;
};
