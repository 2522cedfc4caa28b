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
    // nothing could be asked to open it, or the desktop's opener answers that
    // it found nothing to open it with, `notOpened` runs instead (at once or
    // later, on this thread, never after the desktop is gone); whether the
    // application then manages is not known.
    virtual void open(const QString &path, std::function<void()> notOpened) = 0;
    // Shows the item selected in the desktop's file manager. Where none
    // answers, or the item cannot be named to one, `noFileManager` runs
    // instead (at once or later, on this thread); what to do then is the
    // caller's.
    virtual void reveal(const QString &path, std::function<void()> noFileManager) = 0;
};

std::unique_ptr<Desktop> makeSystemDesktop();
