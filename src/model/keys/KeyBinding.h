#pragma once

#include "model/keys/KeyCommand.h"
#include "model/keys/KeyCommandTable.h"

#include <QString>

#include <optional>

// The commands whose single key the user can rebind, with their default keys
// and the localisation keys of their labels. Keys are the characters a press
// types, case-sensitive: "n" and "N" are two keys.
namespace KeyBinding {

// A rebindable command is its KeyCommand case; the rebindable ones are those
// whose row in the command table has a rebindable key, listed in their order
// by rebindableCommands. Stored by case name (the keys of the user's
// overrides). Every rule that walks the commands walks them in that order.
using Command = KeyCommand::Case;

// The one-character key a command has until the user rebinds it; empty for a
// command that is not rebindable.
QString defaultKey(Command command);

// The localisation key of the command's label ("nav.goBack").
QString labelKey(Command command);

// The KeyCommand of the same name.
KeyCommand keyCommand(Command command);

// The re-bindable command behind a KeyCommand; none for the commands that
// are fixed to a key or have none (openSelection, toggleMark, clearMarks,
// sendToClaudeCode, sortBy, assignTag).
std::optional<Command> bindableCommand(const KeyCommand &command);

// How a key is shown: arrows as arrows ("↑"), function and editing keys by
// the names Linux keyboards print ("F5", "Tab", "PgUp"), a printable
// character as itself, and the "U+XXXX" codes of
// every scalar when anything in it cannot be printed.
QString displayName(const QString &key);

}  // namespace KeyBinding
