#pragma once

#include "model/basics/EnumText.h"

// The terminal application that opens folders. Stored by case name; the order
// is that of the settings' list of choices.
enum class TerminalApp { wezterm, iterm2, terminalApp, warp, ghostty };

// Whether a folder opens in a new window or a new tab of the terminal.
enum class TerminalOpenMode { newWindow, newTab };

template<>
struct EnumCases<TerminalApp> {
    static constexpr std::array cases {
        std::pair {TerminalApp::wezterm, "wezterm"}, std::pair {TerminalApp::iterm2, "iterm2"},
        std::pair {TerminalApp::terminalApp, "terminalApp"}, std::pair {TerminalApp::warp, "warp"},
        std::pair {TerminalApp::ghostty, "ghostty"}};
};

template<>
struct EnumCases<TerminalOpenMode> {
    static constexpr std::array cases {std::pair {TerminalOpenMode::newWindow, "newWindow"},
                                       std::pair {TerminalOpenMode::newTab, "newTab"}};
};
