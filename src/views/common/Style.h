#pragma once

#include <QColor>
#include <QFont>
#include <Qt>

class QPalette;
class QWidget;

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

// The semantic colours: a failure or a refused input, a success, a warning.
// Each is the system's colour of that meaning in a shade that reads on the
// palette's window, light or dark.
QColor error(const QPalette &palette);
QColor success(const QPalette &palette);
QColor warning(const QPalette &palette);
// The hairlines between parts of a view.
QColor separator(const QPalette &palette);

// Gives `widget` `color` as its text colour (labels, buttons).
void setTextColor(QWidget &widget, const QColor &color);

// A one-pixel line in the separator colour, across a column (Qt::Horizontal)
// or down a row (Qt::Vertical). Painted, so it follows a palette change.
QWidget *divider(Qt::Orientation orientation, QWidget *parent = nullptr);

// Whether the palette's window is dark.
bool isDark(const QPalette &palette);

}  // namespace Style
