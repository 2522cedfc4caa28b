#pragma once

#include "views/popovers/GraphemeHighlight.h"

#include <QList>
#include <QMetaType>
#include <QString>

// One row of a keyboard-driven list (palette, search hits, bookmarks, visit
// history) as it is painted: a symbol, a title with some characters lit, and
// an optional caption below it.
struct PopoverRow {
    QString title;
    QString subtitle;  // empty: no caption line
    QString symbol;  // a symbol name; empty: no icon column
    QList<TextRange> titleHighlight;
    QString toolTip;
    bool subtitleElidesInMiddle = true;  // paths keep both ends

    friend bool operator==(const PopoverRow &, const PopoverRow &) = default;
};

Q_DECLARE_METATYPE(PopoverRow)
