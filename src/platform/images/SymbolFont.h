#pragma once

#include <QString>

// The icon font embedded among the program's resources (Nerd Font glyphs).
// Needs a QGuiApplication. Safe from any thread: the registration runs at
// most once per process, whichever function is called first.

// The family the font registers under.
QString symbolFontFamily();

// Makes the embedded font usable by family name in this process. A missing
// resource or a failed registration is silent; the icons then fall back to
// symbol images.
void registerSymbolFont();

// Whether icons can be drawn with the symbol font. Registers the font first
// when that has not happened yet; worked out on the first call and kept for
// the life of the process.
bool isSymbolFontAvailable();
