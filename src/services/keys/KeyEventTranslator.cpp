/*
 * Turns a Qt key press into a KeyPress whose parts each come from their own helper: a key code for
 * the few keys that have one, modifier flags in the stored vocabulary, and the typed characters.
 * translateKeyEvent first drops events that are not presses and presses of a modifier key alone.
 * It then takes the characters from fixedCharacter when that gives one, and from Qt's text
 * otherwise.
 */
#include "services/keys/KeyEventTranslator.h"

#include <QKeyEvent>

namespace {

bool isModifierKey(int key)
{
    // A press of any of these keys alone gives no KeyPress, even while other modifiers are held.
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_Mode_switch:
        return true;
    default:
        return false;
    }
}

quint32 modifierFlags(Qt::KeyboardModifiers modifiers)
{
    quint32 flags = 0;
    // Ctrl maps to command, Alt to option and Meta to control; for example, Ctrl+Shift gives shift
    // | command.
    if (modifiers & Qt::ShiftModifier)
        flags |= KeyPress::shift;
    if (modifiers & Qt::ControlModifier)
        flags |= KeyPress::command;
    if (modifiers & Qt::AltModifier)
        flags |= KeyPress::option;
    if (modifiers & Qt::MetaModifier)
        flags |= KeyPress::control;
    return flags;  // Qt::GroupSwitchModifier (AltGr) and Qt::KeypadModifier add nothing
}

std::optional<quint16> keyCode(int key)
{
    // Only these keys get a key code; every other press leaves keyCode empty and is known by its
    // characters alone.
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return KeyPress::returnKey;
    case Qt::Key_Space:
        return KeyPress::space;
    case Qt::Key_Escape:
        return KeyPress::escape;
    case Qt::Key_Down:
        return KeyPress::downArrow;
    case Qt::Key_Up:
        return KeyPress::upArrow;
    default:
        return std::nullopt;
    }
}

// The character a key types in the stored vocabulary where that differs
// from what Qt reports (often nothing at all); 0 where Qt's text stands.
char16_t fixedCharacter(int key)
{
    // Function keys count up from 0xF704 in Qt's order, so F3 gives 0xF704 + 2 = 0xF706; this
    // relies on Qt::Key_F1 through Qt::Key_F35 being consecutive.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F35)
        return static_cast<char16_t>(0xF704 + (key - Qt::Key_F1));
    switch (key) {
    case Qt::Key_Up:
        return 0xF700;
    case Qt::Key_Down:
        return 0xF701;
    case Qt::Key_Left:
        return 0xF702;
    case Qt::Key_Right:
        return 0xF703;
    case Qt::Key_Insert:
        return 0xF727;
    case Qt::Key_Delete:
        return 0xF728;
    case Qt::Key_Home:
        return 0xF729;
    case Qt::Key_End:
        return 0xF72B;
    case Qt::Key_PageUp:
        return 0xF72C;
    case Qt::Key_PageDown:
        return 0xF72D;
    case Qt::Key_Print:
        return 0xF72E;
    case Qt::Key_ScrollLock:
        return 0xF72F;
    case Qt::Key_Pause:
        return 0xF730;
    case Qt::Key_SysReq:
        return 0xF731;
    case Qt::Key_Menu:
        return 0xF735;
    case Qt::Key_Help:
        return 0xF746;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return u'\r';
    case Qt::Key_Tab:
        return u'\t';
    case Qt::Key_Backtab:
        return 0x0019;
    case Qt::Key_Backspace:
        return 0x007F;
    case Qt::Key_Escape:
        return 0x001B;
    case Qt::Key_Space:
        return u' ';
    default:
        // Zero is the sign for no fixed character, so no key maps to U+0000 here.
        return 0;
    }
}

}  // namespace

std::optional<KeyPress> translateKeyEvent(const QKeyEvent &event)
{
    if (event.type() != QEvent::KeyPress || isModifierKey(event.key()))
        return std::nullopt;
    KeyPress press;
    press.keyCode = keyCode(event.key());
    press.modifierFlags = modifierFlags(event.modifiers());
    // A fixed character wins over Qt's text, so Return always gives a carriage return; a key with
    // neither a fixed character nor text leaves characters empty.
    if (const char16_t fixed = fixedCharacter(event.key()))
        press.characters = QString(QChar(fixed));
    else if (!event.text().isEmpty())
        press.characters = event.text();
    return press;
}
