#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// One key press as the key rules see it. Stored bindings keep the character
// codes of the keyboard model they were first written for (arrows
// U+F700-U+F703, function keys from U+F704, ...), so a press is described in
// that vocabulary; services/KeyEventTranslator.h is the one place that turns
// a Qt key event into it.
struct KeyPress {
    // Modifier flags, with the bit values the rules are written in. Ctrl is
    // `command` and Alt is `option`; `control` stands for the Super key.
    enum Modifier : quint32 {
        shift = 0x20000,
        control = 0x40000,
        option = 0x80000,
        command = 0x100000,
    };
    // Keys held with any of these belong to the menus' shortcuts.
    static constexpr quint32 menuModifiers = control | option | command;

    // Codes of the keys the rules single out (the original keyboard's
    // hardware key codes). Other keys carry no code.
    enum KeyCode : quint16 {
        returnKey = 36,
        space = 49,
        escape = 53,
        downArrow = 125,
        upArrow = 126,
    };

    std::optional<quint16> keyCode;
    quint32 modifierFlags = 0;
    // What the key typed; none when it typed nothing (a dead key, for one).
    std::optional<QString> characters;

    bool has(Modifier modifier) const { return (modifierFlags & modifier) != 0; }
    bool hasMenuModifier() const { return (modifierFlags & menuModifiers) != 0; }

    friend bool operator==(const KeyPress &, const KeyPress &) = default;
};
