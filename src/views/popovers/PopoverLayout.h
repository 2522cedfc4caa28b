#pragma once

#include "views/common/Metrics.h"

#include <QMargins>
#include <QString>

class KeyHintBarView;
class LanguageEnvironment;
class PopoverTitleBarView;
class QBoxLayout;
class QLineEdit;
class QVBoxLayout;
class QWidget;

// The column every keyboard-driven sheet is built as: the title row, a
// divider, the sheet's own content, a divider and the row of key hints.
struct PopoverLayout {
    PopoverTitleBarView *titleBar = nullptr;
    QVBoxLayout *content = nullptr;  // the sheet fills this
    KeyHintBarView *hintBar = nullptr;

    // Lays the column out in `view`, titled with `symbol` (its text is set
    // by the owner, who relabels it with the language).
    static PopoverLayout build(QWidget *view, LanguageEnvironment &language, const QString &symbol);
};

// The text field of a popover: no frame and no background of its own,
// inset by `insets` (by default 12 pixels at the sides and 8 above and
// below); added to `layout`.
QLineEdit *addPlainField(QBoxLayout *layout, QWidget *parent,
                         const QMargins &insets = Metrics::fieldInsets);
