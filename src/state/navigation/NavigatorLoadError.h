#pragma once

#include "model/basics/LocalizedText.h"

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
    // Any other failure, with what the user is told.
    static NavigatorLoadError other(LocalizedText message)
    {
        return NavigatorLoadError(Case::other, std::move(message));
    }

    Case kind() const { return m_case; }
    // The message for `other`; empty for `permissionDenied`.
    const LocalizedText &message() const { return m_message; }

    friend bool operator==(const NavigatorLoadError &, const NavigatorLoadError &) = default;

private:
    NavigatorLoadError(Case kind, LocalizedText message)
        : m_case(kind)
        , m_message(std::move(message))
    { }

    Case m_case;
    LocalizedText m_message;
};

// A refused read (EACCES, EPERM) is `permissionDenied`; anything else is
// `other` naming the folder and the reason for the error code.
NavigatorLoadError mapLoadError(const SysError &error);
