#pragma once

#include <QColor>
#include <QFont>

class QPalette;

// The one place that says how texts and secondary colours look, so that every
// view reads alike and follows the system palette, light or dark. Sizes are
// steps from the application's body font; colours are the palette's own
// window text at reduced opacity, never fixed window colours.
namespace Style {

// The application's body font.
QFont body();
// Bold body: titles of popovers, sheets and empty states.
QFont headline();
// One point smaller than the body: toolbar symbols, toasts.
QFont callout();
// Two points smaller than the body: key hints, section notes.
QFont caption();
// Three points larger than the body.
QFont title3();
// The system's fixed-pitch font at the size of `like`: key texts, sizes and
// counts, so that digits line up.
QFont monospaced(const QFont &like);

// WindowText at opacity 0.55, 0.35 and 0.18.
QColor secondary(const QPalette &palette);
QColor tertiary(const QPalette &palette);
QColor quaternary(const QPalette &palette);
// The palette's highlight colour.
QColor accent(const QPalette &palette);
// A yellow that reads on the palette's window colour (the darker system
// yellow on a light window, the brighter one on a dark window).
QColor yellow(const QPalette &palette);

// Whether the palette's window is dark.
bool isDark(const QPalette &palette);

}  // namespace Style
