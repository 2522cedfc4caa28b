#pragma once

#include <QString>

#include <functional>
#include <memory>

// Why the desktop did not open a file.
struct DesktopOpenFailure {
    enum class Case {
        // Nothing could be asked to open it (the desktop's opener is missing
        // or cannot start), or the opener answered that it found no
        // application for it: another application may be started on it.
        notOpened,
        // The opener had the file and ended with a failure of its own:
        // the application it picked failed, or it could not start that
        // application, or the file is gone or unreadable. Its status does
        // not tell these apart, and what it says of them goes to its
        // standard error only; starting another application would open the
        // file twice, or fail the same way.
        openerFailed,
    };

    Case kind = Case::notOpened;
    int status = 0;  // openerFailed's: the status the opener ended with

    static DesktopOpenFailure notOpened() { return {Case::notOpened}; }
    static DesktopOpenFailure openerFailed(int status) { return {Case::openerFailed, status}; }

    friend bool operator==(const DesktopOpenFailure &, const DesktopOpenFailure &) = default;
};

// The desktop around the program: opening files with their default
// application and showing items in the file manager.
class Desktop {
public:
    using OpenFailed = std::function<void(const DesktopOpenFailure &failure)>;

    virtual ~Desktop() = default;
    // Opens the file or folder at `path` with its default application. Where
    // it is not opened, `failed` runs once with why (at once or later, on
    // this thread, never after the desktop is gone). `notOpened` comes only
    // before any application had the file: once the opener has picked one,
    // or refused the file itself (gone, unreadable), an application that had
    // the file has shown its own error or been closed by the user, and
    // starting another would open the file twice. The opener's failure
    // status then comes as `openerFailed`, for a caller that knows a cause
    // the opener told nobody; its "found nothing" after applications had the
    // file comes not at all.
    virtual void open(const QString &path, OpenFailed failed) = 0;
    // Shows the item selected in the desktop's file manager. Where none
    // answers, or the item cannot be named to one, `noFileManager` runs
    // instead (at once or later, on this thread); what to do then is the
    // caller's.
    virtual void reveal(const QString &path, std::function<void()> noFileManager) = 0;
};

std::unique_ptr<Desktop> makeSystemDesktop();
