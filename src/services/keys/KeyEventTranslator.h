#pragma once

#include "model/keys/KeyPress.h"

#include <optional>

class QKeyEvent;

// The one place that knows Qt's key codes. Turns a key press into the
// vocabulary stored bindings and the key rules use: Ctrl is the Command key,
// Alt is Option and the Super key is Control; AltGr only chooses the typed
// character and is no modifier. Keys that type no text get the character
// codes keyboards had when the bindings format was made (arrows
// U+F700-U+F703, F1 from U+F704, Home U+F729, ...); Backspace types U+007F;
// Return and keypad Enter both count as Return.
//
// None for anything but a key press, and for a press of a modifier key
// alone (Shift, Ctrl, Alt, AltGr, Super, Caps Lock, ...): it is only half of
// a key, so neither the browser pane nor key capture should see it.
std::optional<KeyPress> translateKeyEvent(const QKeyEvent &event);
