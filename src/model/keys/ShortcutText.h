#pragma once

#include <QString>

// A menu shortcut as this platform writes it. The command catalogue keeps
// the symbols of the keyboard its hints were first written for ("⌘T",
// "⌥↑"); here the Command key is Ctrl and Option is Alt, and a desktop
// writes "Ctrl+T", "Alt+↑". Any other text is returned as it is.
QString shortcutText(const QString &hint);
