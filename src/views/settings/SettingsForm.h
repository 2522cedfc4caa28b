#pragma once

#include <QSize>
#include <QString>

class QAbstractButton;
class QBoxLayout;
class QGroupBox;
class QLabel;
class QLayout;
class QPushButton;
class QWidget;

// The pieces every settings tab is laid out with: a grouped form is a
// column of sections, each a group box whose title is its header (none for
// a section without one).
namespace SettingsForm {

// A section of the form with its header; an empty header draws none.
QGroupBox *addSection(QBoxLayout &form, const QString &header = {});

// Closes a list tab: a divider, then a bar with `button` at the leading
// edge and `symbol`'s icon on it.
void addBottomBar(QBoxLayout &layout, QPushButton *button, const QString &symbol);

// Shows the symbol on a button in the button's text colour.
void setSymbol(QAbstractButton &button, const QString &symbol);

// Adds a row holding `button` at its leading edge to the section.
void addButtonRow(QGroupBox &section, QPushButton *button);

// Adds a row laid out by `layout` to the section.
void addLayout(QGroupBox &section, QLayout *layout);

// A text in the secondary colour (the caption font when `caption`), wrapped
// onto as many lines as it needs.
QLabel *secondaryLabel(bool caption = false);

// The size a tab with a fixed size takes: the size it was designed with,
// grown to what its content needs, so no text is cut in a language that
// needs more room.
QSize fixedTabSize(const QWidget &tab, QSize designed);

}  // namespace SettingsForm
