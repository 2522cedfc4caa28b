#pragma once

#include "platform/watching/DirectoryChange.h"

#include <QString>

#include <functional>
#include <memory>

// One folder being watched. Destroying it ends the watch and closes its
// descriptor; no event is delivered after that.
class DirectoryWatch {
public:
    virtual ~DirectoryWatch() = default;
};

// Change notifications for one folder: an entry created, deleted, renamed,
// written or given new attributes in it, or the folder itself deleted or
// renamed.
class DirectoryWatcher {
public:
    using OnChange = std::function<void(const DirectoryChange &)>;

    virtual ~DirectoryWatcher() = default;
    // Starts watching `folder`. `onChange` runs on the calling thread's event
    // loop, once for each batch of events read together, with what they
    // changed. Returns null when the folder cannot be watched (missing,
    // unreadable, not a folder).
    virtual std::unique_ptr<DirectoryWatch> watch(const QString &folder, OnChange onChange) = 0;
};

std::unique_ptr<DirectoryWatcher> makeSystemDirectoryWatcher();
