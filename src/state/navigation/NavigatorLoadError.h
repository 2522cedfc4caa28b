#pragma once

#include <QString>

#include <utility>

class SysError;

// Why the last listing of a navigator's folder failed; the browser pane shows
// it in place of the items.
class NavigatorLoadError {
public:
    enum class Case { permissionDenied, other };

    // The folder may not be read.
    static NavigatorLoadError permissionDenied()
    {
        return NavigatorLoadError(Case::permissionDenied, {});
    }
    // Any other failure, with the system's description.
    static NavigatorLoadError other(QString message)
    {
        return NavigatorLoadError(Case::other, std::move(message));
    }

    Case kind() const { return m_case; }
    // The system's description for `other`; empty for `permissionDenied`.
    const QString &message() const { return m_message; }

    friend bool operator==(const NavigatorLoadError &, const NavigatorLoadError &) = default;

private:
    NavigatorLoadError(Case kind, QString message)
        : m_case(kind)
        , m_message(std::move(message))
    { }

    Case m_case;
    QString m_message;
};

// A refused read (EACCES, EPERM) is `permissionDenied`; anything else is
// `other` with the error's description.
NavigatorLoadError mapLoadError(const SysError &error);
