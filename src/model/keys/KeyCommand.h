#pragma once

#include "model/basics/EnumText.h"
#include "model/files/SortKey.h"

#include <QHash>
#include <QtGlobal>

#include <array>
#include <functional>
#include <optional>

struct KeyBindingMap;
struct KeyPress;

// Whether a text field has the keyboard; while it does, every key belongs to it.
enum class TextEditing { inactive, active };

// A command the browser pane executes. Key presses, the palette, the toolbar
// and the context menus all produce these values and hand them to the one
// dispatcher. Equal when the case and the payload are equal; never stored.
class KeyCommand {
public:
    // In the order dispatchers, the catalogue and the palette enumerate them:
    // the two cases with a payload first, then the 29 plain ones.
    enum class Case : quint8 {
        sortBy,
        assignTag,
        goToParent,
        openSelection,
        goBack,
        goForward,
        toggleHidden,
        copyPath,
        openInTerminal,
        renameSelection,
        toggleMark,
        clearMarks,
        deleteMarked,
        moveMarked,
        copyMarked,
        clearTag,
        startFuzzySearch,
        addBookmark,
        prevTab,
        nextTab,
        createFile,
        createFolder,
        openContextMenu,
        sendToClaudeCode,
        showHelp,
        openViewOptions,
        cycleGroup,
        previewSelection,
        sortCycle,
        cycleTag,
        toggleThumbnailPanel,
    };

    // Sort the file list by `key`.
    static constexpr KeyCommand sortBy(SortKey key)
    {
        return KeyCommand(Case::sortBy, static_cast<qint64>(key));
    }
    // Toggle the tag at the 1-based position `paletteIndex` of the tag palette.
    static constexpr KeyCommand assignTag(qint64 paletteIndex)
    {
        return KeyCommand(Case::assignTag, paletteIndex);
    }

    static const KeyCommand goToParent;
    static const KeyCommand openSelection;
    static const KeyCommand goBack;
    static const KeyCommand goForward;
    static const KeyCommand toggleHidden;
    static const KeyCommand copyPath;
    static const KeyCommand openInTerminal;
    static const KeyCommand renameSelection;
    static const KeyCommand toggleMark;
    static const KeyCommand clearMarks;
    static const KeyCommand deleteMarked;
    static const KeyCommand moveMarked;
    static const KeyCommand copyMarked;
    static const KeyCommand clearTag;
    static const KeyCommand startFuzzySearch;
    static const KeyCommand addBookmark;
    static const KeyCommand prevTab;
    static const KeyCommand nextTab;
    static const KeyCommand createFile;
    static const KeyCommand createFolder;
    static const KeyCommand openContextMenu;
    static const KeyCommand sendToClaudeCode;
    static const KeyCommand showHelp;
    static const KeyCommand openViewOptions;
    static const KeyCommand cycleGroup;
    static const KeyCommand previewSelection;
    static const KeyCommand sortCycle;
    static const KeyCommand cycleTag;
    static const KeyCommand toggleThumbnailPanel;

    // The 29 commands without payload, in case order.
    static const std::array<KeyCommand, 29> &plainCommands();

    // Down and Up arrow: with Shift they extend the selection, so they never
    // become commands.
    static constexpr std::array<quint16, 2> shiftArrowKeyCodes {125, 126};

    // The command a key press in the browser pane stands for, or none when the
    // key passes on: to a text field being edited, to the menus (any of
    // Control, Option, Command held), or to the selection (Shift with Up or
    // Down). Return, Escape and Space are fixed; any other key is looked up
    // in `bindings` by the characters it typed.
    static std::optional<KeyCommand> fromKeyEvent(const KeyPress &press, TextEditing editing,
                                                  const KeyBindingMap &bindings);

    constexpr Case kind() const { return m_case; }
    // The sort key of `sortBy`; none for every other case.
    std::optional<SortKey> sortKey() const;
    // The palette position of `assignTag`; none for every other case.
    std::optional<qint64> paletteIndex() const;

    friend constexpr bool operator==(const KeyCommand &, const KeyCommand &) = default;
    friend size_t qHash(const KeyCommand &command, size_t seed = 0)
    {
        return qHashMulti(seed, static_cast<int>(command.m_case), command.m_payload);
    }

private:
    constexpr explicit KeyCommand(Case c, qint64 payload = 0)
        : m_case(c)
        , m_payload(payload)
    { }

    Case m_case;
    qint64 m_payload;  // the SortKey of sortBy, the index of assignTag, else 0
};

constexpr KeyCommand KeyCommand::goToParent {Case::goToParent};
constexpr KeyCommand KeyCommand::openSelection {Case::openSelection};
constexpr KeyCommand KeyCommand::goBack {Case::goBack};
constexpr KeyCommand KeyCommand::goForward {Case::goForward};
constexpr KeyCommand KeyCommand::toggleHidden {Case::toggleHidden};
constexpr KeyCommand KeyCommand::copyPath {Case::copyPath};
constexpr KeyCommand KeyCommand::openInTerminal {Case::openInTerminal};
constexpr KeyCommand KeyCommand::renameSelection {Case::renameSelection};
constexpr KeyCommand KeyCommand::toggleMark {Case::toggleMark};
constexpr KeyCommand KeyCommand::clearMarks {Case::clearMarks};
constexpr KeyCommand KeyCommand::deleteMarked {Case::deleteMarked};
constexpr KeyCommand KeyCommand::moveMarked {Case::moveMarked};
constexpr KeyCommand KeyCommand::copyMarked {Case::copyMarked};
constexpr KeyCommand KeyCommand::clearTag {Case::clearTag};
constexpr KeyCommand KeyCommand::startFuzzySearch {Case::startFuzzySearch};
constexpr KeyCommand KeyCommand::addBookmark {Case::addBookmark};
constexpr KeyCommand KeyCommand::prevTab {Case::prevTab};
constexpr KeyCommand KeyCommand::nextTab {Case::nextTab};
constexpr KeyCommand KeyCommand::createFile {Case::createFile};
constexpr KeyCommand KeyCommand::createFolder {Case::createFolder};
constexpr KeyCommand KeyCommand::openContextMenu {Case::openContextMenu};
constexpr KeyCommand KeyCommand::sendToClaudeCode {Case::sendToClaudeCode};
constexpr KeyCommand KeyCommand::showHelp {Case::showHelp};
constexpr KeyCommand KeyCommand::openViewOptions {Case::openViewOptions};
constexpr KeyCommand KeyCommand::cycleGroup {Case::cycleGroup};
constexpr KeyCommand KeyCommand::previewSelection {Case::previewSelection};
constexpr KeyCommand KeyCommand::sortCycle {Case::sortCycle};
constexpr KeyCommand KeyCommand::cycleTag {Case::cycleTag};
constexpr KeyCommand KeyCommand::toggleThumbnailPanel {Case::toggleThumbnailPanel};

// Case names, for logs and test messages; commands are never stored.
template<>
struct EnumCases<KeyCommand::Case> {
    using C = KeyCommand::Case;
    static constexpr std::array cases {
        std::pair {C::sortBy, "sortBy"},
        std::pair {C::assignTag, "assignTag"},
        std::pair {C::goToParent, "goToParent"},
        std::pair {C::openSelection, "openSelection"},
        std::pair {C::goBack, "goBack"},
        std::pair {C::goForward, "goForward"},
        std::pair {C::toggleHidden, "toggleHidden"},
        std::pair {C::copyPath, "copyPath"},
        std::pair {C::openInTerminal, "openInTerminal"},
        std::pair {C::renameSelection, "renameSelection"},
        std::pair {C::toggleMark, "toggleMark"},
        std::pair {C::clearMarks, "clearMarks"},
        std::pair {C::deleteMarked, "deleteMarked"},
        std::pair {C::moveMarked, "moveMarked"},
        std::pair {C::copyMarked, "copyMarked"},
        std::pair {C::clearTag, "clearTag"},
        std::pair {C::startFuzzySearch, "startFuzzySearch"},
        std::pair {C::addBookmark, "addBookmark"},
        std::pair {C::prevTab, "prevTab"},
        std::pair {C::nextTab, "nextTab"},
        std::pair {C::createFile, "createFile"},
        std::pair {C::createFolder, "createFolder"},
        std::pair {C::openContextMenu, "openContextMenu"},
        std::pair {C::sendToClaudeCode, "sendToClaudeCode"},
        std::pair {C::showHelp, "showHelp"},
        std::pair {C::openViewOptions, "openViewOptions"},
        std::pair {C::cycleGroup, "cycleGroup"},
        std::pair {C::previewSelection, "previewSelection"},
        std::pair {C::sortCycle, "sortCycle"},
        std::pair {C::cycleTag, "cycleTag"},
        std::pair {C::toggleThumbnailPanel, "toggleThumbnailPanel"},
    };
};

template<>
struct std::hash<KeyCommand> {
    size_t operator()(const KeyCommand &command) const noexcept { return qHash(command); }
};
