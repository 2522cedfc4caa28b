/*
 * Each overload renders one key type as text built from its raw values, adding optional parts only
 * when they are present.
 */
#pragma once

// Readable key values in test failure messages.

#include "model/keys/KeyBindingValidation.h"
#include "model/keys/KeyCapture.h"
#include "model/keys/KeyCommand.h"
#include "model/keys/KeyCommandTable.h"

#include <ostream>

inline void PrintTo(const KeyCommand &command, std::ostream *out)
{
    *out << rawValue(command.kind()).toStdString();
    // A command with a sort key prints as kind(key); a palette index adds a further parenthesised
    // number.
    if (command.sortKey())
        *out << '(' << rawValue(*command.sortKey()).toStdString() << ')';
    if (command.paletteIndex())
        *out << '(' << *command.paletteIndex() << ')';
}

// The kind is printed as its integer value, not as a name.
inline void PrintTo(const KeyCapture &capture, std::ostream *out)
{
    *out << static_cast<int>(capture.kind) << " \"" << capture.text.toStdString() << '"';
}

// Also the printer of KeyBinding::Command, which is the same type.
inline void PrintTo(KeyCommand::Case command, std::ostream *out)
{
    *out << rawValue(command).toStdString();
}

inline void PrintTo(const KeyBindingValidation &v, std::ostream *out)
{
    // Indexed by the kind's integer value, so this order must match the enum's declaration order.
    static const char *const names[] = {"accepted", "conflict", "reserved", "modifierOnly"};
    *out << names[static_cast<int>(v.kind)] << " \"" << v.key.toStdString() << '"';
    if (v.conflictingCommand)
        *out << " with " << rawValue(*v.conflictingCommand).toStdString();
}
