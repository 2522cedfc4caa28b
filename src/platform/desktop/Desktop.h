#pragma once

#include <QString>

#include <memory>

// The desktop around the program: opening files with their default
// application and showing items in the file manager. Neither reports failure.
class Desktop {
public:
    virtual ~Desktop() = default;
    // Opens the file or folder at `path` with its default application.
    virtual void open(const QString &path) = 0;
    // Shows the item selected in the desktop's file manager.
    virtual void reveal(const QString &path) = 0;
};

std::unique_ptr<Desktop> makeSystemDesktop();
