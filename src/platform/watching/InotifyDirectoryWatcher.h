#pragma once

#include "platform/watching/DirectoryWatcher.h"

// DirectoryWatcher on inotify: one inotify descriptor per watch, read through
// a QSocketNotifier on the thread that started the watch.
class InotifyDirectoryWatcher final : public DirectoryWatcher {
public:
    std::unique_ptr<DirectoryWatch> watch(const QString &folder, OnChange onChange) override;
};
