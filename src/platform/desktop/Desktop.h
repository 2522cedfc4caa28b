#pragma once

#include <QString>

#include <functional>
#include <memory>

// The desktop around the program: opening files with their default
// application and showing items in the file manager.
class Desktop {
public:
    virtual ~Desktop() = default;
    // Opens the file or folder at `path` with its default application. Where
    // nothing could be asked to open it (the desktop's opener is missing or
    // cannot start), or the opener answers that it found no application for
    // it, `notOpened` runs instead (at once or later, on this thread, never
    // after the desktop is gone). Once the opener has picked an application,
    // or refused the file itself (gone, unreadable), `notOpened` never runs,
    // whatever follows: an application that had the file has shown its own
    // error or been closed by the user, and starting another would open the
    // file twice. One the opener could not start at all goes untold too: its
    // status does not tell that apart.
    virtual void open(const QString &path, std::function<void()> notOpened) = 0;
    // Shows the item selected in the desktop's file manager. Where none
    // answers, or the item cannot be named to one, `noFileManager` runs
    // instead (at once or later, on this thread); what to do then is the
    // caller's.
    virtual void reveal(const QString &path, std::function<void()> noFileManager) = 0;
};

std::unique_ptr<Desktop> makeSystemDesktop();
