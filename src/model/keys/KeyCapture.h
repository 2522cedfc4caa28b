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

    // Return, Space and Escape: fixed to opening, marking and clearing marks.
    static constexpr std::array<quint16, 3> reservedKeyCodes {36, 49, 53};

    // Classifies a recorded key press. Shift stays part of the key, so
    // Shift+N records "N"; a key that typed nothing is reserved.
    static KeyCapture fromKeyPress(const KeyPress &press);

    // Equal texts are compared canonically (NFC).
    friend bool operator==(const KeyCapture &a, const KeyCapture &b);
};
