/*
 * Declares the rename error: three cases, made only through the static factories since the
 * constructor is private, with a reason only for other, and both a translatable message and the
 * std::exception text.
 */
#pragma once

#include "model/basics/LocalizedText.h"

#include <QByteArray>
#include <QString>

#include <exception>

// Thrown by the single rename. The message is a table text, shown in the
// interface language.
class RenameError : public std::exception {
public:
    enum class Case { other, collision, permissionDenied };

    static RenameError other(LocalizedText reason = {});
    static RenameError collision();
    static RenameError permissionDenied();

    Case kind() const { return m_case; }
    const LocalizedText &reason() const { return m_reason; }
    LocalizedText userMessage() const;
    const char *what() const noexcept override { return m_what.constData(); }

    // Compares case and reason only, since m_what is derived from them.
    friend bool operator==(const RenameError &a, const RenameError &b)
    {
        return a.m_case == b.m_case && a.m_reason == b.m_reason;
    }

private:
    RenameError(Case kind, LocalizedText reason);

    Case m_case;
    LocalizedText m_reason;
    QByteArray m_what;
};
