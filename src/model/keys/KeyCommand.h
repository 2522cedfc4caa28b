#pragma once

#include "model/basics/EnumText.h"
#include "model/files/SortKey.h"

#include <QHash>
#include <QtGlobal>

#include <array>
#include <cstddef>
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
    // In the order dispatchers enumerate them: the two cases with a payload
    // first, then the plain ones. Everything else about a case (its name,
    // key, label, catalogue section, palette keywords) is its row in
    // model/keys/KeyCommandTable.h, which must have one row per case.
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
    // Follows the last case: the command table checks its row count against it.
    static constexpr std::size_t caseCount = std::size_t(Case::toggleThumbnailPanel) + 1;
    static constexpr std::size_t payloadCaseCount = 2;  // sortBy, assignTag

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
    // A plain case is its command: KeyCommand c = KeyCommand::Case::goBack.
    // sortBy and assignTag need their payload and come from the two
    // functions above.
    constexpr KeyCommand(Case plain)
        : m_case(plain)
        , m_payload(0)
    {
        Q_ASSERT(std::size_t(plain) >= payloadCaseCount);
    }

    // The commands without payload, in case order.
    static const std::array<KeyCommand, caseCount - payloadCaseCount> &plainCommands();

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
    constexpr KeyCommand(Case c, qint64 payload)
        : m_case(c)
        , m_payload(payload)
    { }

    Case m_case;
    qint64 m_payload;  // the SortKey of sortBy, the index of assignTag, else 0
};

template<>
struct std::hash<KeyCommand> {
    size_t operator()(const KeyCommand &command) const noexcept { return qHash(command); }
};
