#pragma once

#include "model/lists/Session.h"
#include "state/app/AppState.h"

#include <memory>
#include <optional>

class FileSystemService;
class UuidSource;

// Builds the window's state from the saved session at start-up: one tab per
// saved tab with its history, cursor and scroll offset, the active index
// clamped to the tabs, the thumbnail panel's width clamped to 200 ... 440
// (280 when not finite). A session without tabs gives one tab at home with
// the session's panels; no session gives one tab at home with the help panel
// shown and the thumbnail panel hidden at 280.
//
// A saved folder that is empty or not absolute opens the home folder, never
// the working directory of the process; such history entries are dropped.
class SessionRestore {
public:
    struct Context {
        QString homePath;
        AppState::NavigatorFactory navigatorFactory;
        FileSystemService &fileSystem;
        UuidSource &uuids;
        AppState::Stores stores;
    };

    static std::unique_ptr<AppState> restore(const std::optional<Session> &session,
                                             const Context &context);

    // 280 when not finite, else clamped to 200 ... 440.
    static double clampedThumbnailWidth(double width);
};
