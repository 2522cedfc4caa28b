#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

// Thrown by the single rename. The message is fixed Japanese text, shown as
// it stands whatever the interface language.
class RenameError : public std::exception {
public:
    enum class Case { other, collision, permissionDenied };

    static RenameError other(QString reason);
    static RenameError collision();
    static RenameError permissionDenied();

    Case kind() const { return m_case; }
    const QString &reason() const { return m_reason; }
    QString userMessage() const;
    const char *what() const noexcept override { return m_what.constData(); }

    friend bool operator==(const RenameError &a, const RenameError &b)
    {
        return a.m_case == b.m_case && a.m_reason == b.m_reason;
    }

private:
    RenameError(Case kind, QString reason);

    Case m_case;
    QString m_reason;
    QByteArray m_what;
};
