#include "model/keys/KeyCommand.h"

#include "model/keys/KeyBindingMap.h"
#include "model/keys/KeyPress.h"

#include <algorithm>
#include <utility>

const std::array<KeyCommand, 29> &KeyCommand::plainCommands()
{
    // The plain cases follow the two with a payload.
    static constexpr auto all = []<std::size_t... i>(std::index_sequence<i...>)
    {
        return std::array<KeyCommand, 29> {KeyCommand(static_cast<Case>(i + 2))...};
    }
    (std::make_index_sequence<29>());
    return all;
}

std::optional<SortKey> KeyCommand::sortKey() const
{
    if (m_case != Case::sortBy)
        return std::nullopt;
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
    switch (press.keyCode.value_or(0)) {
    case KeyPress::returnKey:
        return openSelection;
    case KeyPress::escape:
        return clearMarks;
    case KeyPress::space:
        return toggleMark;
    default:
        return bindings.command(press.characters.value_or(QString()));
    }
}
