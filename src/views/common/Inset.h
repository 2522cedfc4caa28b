#pragma once

class QBoxLayout;
class QMargins;
class QWidget;

// Adds `widget` to `layout` with `insets` around it, in a box of its own.
// A label's own contents margins do not hold: QLabel is a QFrame, which sets
// its contents margins from its frame whenever it is polished. The box takes
// no room while `widget` is hidden.
void addInset(QBoxLayout &layout, QWidget *widget, const QMargins &insets);
