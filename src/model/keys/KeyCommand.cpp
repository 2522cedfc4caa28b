/*
 * Lists the plain commands, reads the payloads back, and maps a key press to a command. Text
 * editing, menu modifiers and Shift with Up or Down let the key pass. After that, the table's
 * fixed key codes are matched before the user's bindings are looked up by typed characters.
 */
#include "model/keys/KeyCommand.h"

#include "model/keys/KeyBindingMap.h"
#include "model/keys/KeyCommandTable.h"
#include "model/keys/KeyPress.h"

#include <algorithm>
#include <utility>

const std::array<KeyCommand, KeyCommand::caseCount - KeyCommand::payloadCaseCount> &
KeyCommand::plainCommands()
{
    // The plain cases follow the ones with a payload.
    static constexpr auto all = []<std::size_t... i>(std::index_sequence<i...>)
    {
        // Index i becomes case i + 2: the first entry is goToParent and the last is
        // toggleThumbnailPanel. The array is built once as a constant.
        return std::array {KeyCommand(static_cast<Case>(i + payloadCaseCount))...};
    }
    (std::make_index_sequence<caseCount - payloadCaseCount>());
    return all;
}

std::optional<SortKey> KeyCommand::sortKey() const
{
    if (m_case != Case::sortBy)
        return std::nullopt;
    // The payload was stored from a SortKey by sortBy, so the cast gives that key back.
    return static_cast<SortKey>(m_payload);
}

std::optional<qint64> KeyCommand::paletteIndex() const
{
    if (m_case != Case::assignTag)
        return std::nullopt;
    return m_payload;
}

std::optional<KeyCommand> KeyCommand::fromKeyEvent(const KeyPress &press, TextEditing editing,
                                                   const KeyBindingMap &bindings)
{
    if (editing == TextEditing::active)
        return std::nullopt;
    if (press.hasMenuModifier())
        return std::nullopt;
    const bool shiftArrow = press.keyCode
        && std::find(shiftArrowKeyCodes.cbegin(), shiftArrowKeyCodes.cend(), *press.keyCode)
            != shiftArrowKeyCodes.cend();
    if (shiftArrow && press.has(KeyPress::shift))
        return std::nullopt;
    // Fixed keys are matched by code, so Return, Space and Escape work whatever characters they
    // type.
    if (press.keyCode) {
        for (const KeyCommandInfo &info : commandTable()) {
            if (info.key.kind == CommandKey::Kind::fixed && info.key.keyCode == *press.keyCode)
                return info.command;
        }
    }
    // A press without characters is looked up as "", which command() rejects.
    return bindings.command(press.characters.value_or(QString()));
}
