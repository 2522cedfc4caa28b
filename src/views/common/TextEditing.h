#pragma once

class QWidget;

// Whether `focus` (the widget with the keyboard) is a text being edited: a
// line edit, a text edit, a spin box, an editable combo box, or an item view
// with an open editor. While it is, every key belongs to it.
bool isEditingText(const QWidget *focus);
