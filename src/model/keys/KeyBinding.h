#pragma once

#include "model/basics/EnumText.h"
#include "model/keys/KeyCommand.h"

#include <QString>

#include <optional>

// The commands whose single key the user can rebind, with their default keys
// and the localisation keys of their labels. Keys are the characters a press
// types, case-sensitive: "n" and "N" are two keys.
namespace KeyBinding {

// Stored by case name (the keys of the user's overrides). Every rule that
// walks the commands walks them in this order.
enum class Command {
    goToParent,
    goBack,
    goForward,
    toggleHidden,
    copyPath,
    openInTerminal,
    copyMarked,
    moveMarked,
    deleteMarked,
    renameSelection,
    openContextMenu,
    createFile,
    startFuzzySearch,
    previewSelection,
    openViewOptions,
    cycleGroup,
    prevTab,
    nextTab,
    addBookmark,
    createFolder,
    showHelp,
    sortCycle,
    cycleTag,
    clearTag,
    toggleThumbnailPanel,
};

// The one-character key a command has until the user rebinds it.
QString defaultKey(Command command);

// The localisation key of the command's label ("nav.goBack").
QString labelKey(Command command);

// The KeyCommand of the same name.
KeyCommand keyCommand(Command command);

// The re-bindable command behind a KeyCommand; none for the commands that
// are fixed to a key or have none (openSelection, toggleMark, clearMarks,
// sendToClaudeCode, sortBy, assignTag).
std::optional<Command> bindableCommand(const KeyCommand &command);

// How a key is shown: symbols for arrows, function and editing keys ("↑",
// "F5", "⇥"), a printable character as itself, and the "U+XXXX" codes of
// every scalar when anything in it cannot be printed.
QString displayName(const QString &key);

}  // namespace KeyBinding

template<>
struct EnumCases<KeyBinding::Command> {
    using C = KeyBinding::Command;
    static constexpr std::array cases {
        std::pair {C::goToParent, "goToParent"},
        std::pair {C::goBack, "goBack"},
        std::pair {C::goForward, "goForward"},
        std::pair {C::toggleHidden, "toggleHidden"},
        std::pair {C::copyPath, "copyPath"},
        std::pair {C::openInTerminal, "openInTerminal"},
        std::pair {C::copyMarked, "copyMarked"},
        std::pair {C::moveMarked, "moveMarked"},
        std::pair {C::deleteMarked, "deleteMarked"},
        std::pair {C::renameSelection, "renameSelection"},
        std::pair {C::openContextMenu, "openContextMenu"},
        std::pair {C::createFile, "createFile"},
        std::pair {C::startFuzzySearch, "startFuzzySearch"},
        std::pair {C::previewSelection, "previewSelection"},
        std::pair {C::openViewOptions, "openViewOptions"},
        std::pair {C::cycleGroup, "cycleGroup"},
        std::pair {C::prevTab, "prevTab"},
        std::pair {C::nextTab, "nextTab"},
        std::pair {C::addBookmark, "addBookmark"},
        std::pair {C::createFolder, "createFolder"},
        std::pair {C::showHelp, "showHelp"},
        std::pair {C::sortCycle, "sortCycle"},
        std::pair {C::cycleTag, "cycleTag"},
        std::pair {C::clearTag, "clearTag"},
        std::pair {C::toggleThumbnailPanel, "toggleThumbnailPanel"},
    };
};
