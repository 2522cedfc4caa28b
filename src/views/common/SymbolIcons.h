#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QStringList>

// The symbols of the interface, named as the design names them
// ("chevron.right", "lock.fill"). Each is drawn from the desktop's icon theme
// when the theme has the matching freedesktop icon, else from the SVG bundled
// with the program, else (check mark and filled circle only) painted here.
// Every image is tinted with the colour it is asked for, so symbols follow
// the palette like text. GUI thread only.
namespace SymbolIcons {

enum class Source { theme, bundled, drawn, none };

// Where the symbol's image comes from on this desktop.
Source source(const QString &symbol);

// The symbol `size` device-independent pixels square in `color`, rendered
// for `devicePixelRatio`. A null pixmap for a symbol with no image at all.
QPixmap pixmap(const QString &symbol, int size, const QColor &color, qreal devicePixelRatio = 1.0);

// The symbol as an icon in `color` (buttons, menu entries).
QIcon icon(const QString &symbol, const QColor &color, int size = 16);

// Every symbol the table names, for tests and tools.
QStringList knownSymbols();

}  // namespace SymbolIcons
