#pragma once

#include <QString>
#include <QtGlobal>

#include <array>

struct KeyPress;

// The result of recording one key press for a binding in the settings window.
struct KeyCapture {
    enum class Case {
        character,  // a plain key press and the characters it typed
        reserved,  // a key that cannot be bound
        modifierOnly,  // a key pressed together with Control, Option or Command
    };

    Case kind = Case::reserved;
    QString text;  // what a `character` capture typed; empty otherwise

    static KeyCapture character(QString text) { return {Case::character, std::move(text)}; }
    static KeyCapture reserved() { return {Case::reserved, {}}; }
    static KeyCapture modifierOnly() { return {Case::modifierOnly, {}}; }

    // Return (and keypad Enter), Space and Escape are fixed to opening,
    // marking and clearing marks. Up and Down move the cursor: the pane takes
    // them, with or without Shift, before it looks at any binding, so a
    // binding to them could never fire.
    static constexpr std::array<quint16, 5> reservedKeyCodes {36, 49, 53, 125, 126};

    // Classifies a recorded key press. Shift stays part of the key, so
    // Shift+N records "N"; a key that typed nothing is reserved.
    static KeyCapture fromKeyPress(const KeyPress &press);

    // Equal texts are compared canonically (NFC).
    friend bool operator==(const KeyCapture &a, const KeyCapture &b);
};
