#pragma once

#include <QString>

#include <memory>

// The desktop around the program: opening files with their default
// application and showing items in the file manager.
class Desktop {
public:
    virtual ~Desktop() = default;
    // Opens the file or folder at `path` with its default application. False
    // when nothing could be asked to open it; whether the application then
    // manages is not known.
    virtual bool open(const QString &path) = 0;
    // Shows the item selected in the desktop's file manager. Reports nothing.
    virtual void reveal(const QString &path) = 0;
};

std::unique_ptr<Desktop> makeSystemDesktop();
