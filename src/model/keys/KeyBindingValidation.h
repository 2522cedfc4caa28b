#pragma once

#include "model/keys/KeyBinding.h"

#include <QString>

#include <optional>

// The verdict on a key recorded for a command.
struct KeyBindingValidation {
    enum class Case {
        accepted,  // `key` may be bound
        conflict,  // the key is the current key of `conflictingCommand`
        reserved,  // the press was a reserved key
        modifierOnly,  // the press carried Control, Option or Command
    };

    Case kind = Case::reserved;
    QString key;  // for `accepted`
    std::optional<KeyBinding::Command> conflictingCommand;  // for `conflict`

    static KeyBindingValidation accepted(QString key)
    {
        return {Case::accepted, std::move(key), {}};
    }
    static KeyBindingValidation conflict(KeyBinding::Command other)
    {
        return {Case::conflict, {}, other};
    }
    static KeyBindingValidation reserved() { return {Case::reserved, {}, {}}; }
    static KeyBindingValidation modifierOnly() { return {Case::modifierOnly, {}, {}}; }

    friend bool operator==(const KeyBindingValidation &, const KeyBindingValidation &) = default;
};
