/*
 * Classifies a recorded press in a fixed order: menu modifiers, then reserved key codes, then
 * whether the press typed anything.
 */
#include "model/keys/KeyCapture.h"

#include "model/keys/KeyPress.h"
#include "model/basics/Text.h"

#include <algorithm>

KeyCapture KeyCapture::fromKeyPress(const KeyPress &press)
{
    // Checked first, so Control with Return reports modifierOnly rather than reserved.
    if (press.hasMenuModifier())
        return modifierOnly();
    if (press.keyCode
        && std::find(reservedKeyCodes.cbegin(), reservedKeyCodes.cend(), *press.keyCode)
            != reservedKeyCodes.cend())
        return reserved();
    if (!press.characters || press.characters->isEmpty())
        return reserved();
    return character(*press.characters);
}

bool operator==(const KeyCapture &a, const KeyCapture &b)
{
    return a.kind == b.kind && textEquals(a.text, b.text);
}
