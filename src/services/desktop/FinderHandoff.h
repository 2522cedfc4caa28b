#pragma once

#include "services/desktop/FileOpener.h"

#include <QString>

#include <functional>

// Shows an item selected in the desktop's file manager.
class FinderHandoff {
public:
    // The folder that was to be shown, and why it was not.
    using NotRevealed = std::function<void(const QString &folder, const FileOpenFailure &reason)>;

    virtual ~FinderHandoff() = default;
    // Shows the item at `path` selected in the file manager; where no file
    // manager answers, opens its folder with the application that opens
    // folders. When neither is there, `notRevealed` runs, at once or later
    // on this thread, with that folder and why.
    virtual void reveal(const QString &path, NotRevealed notRevealed) = 0;
};
