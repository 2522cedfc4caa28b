#pragma once

#include "model/keys/KeyCommand.h"

#include <QList>
#include <QString>

#include <optional>

struct KeyBindingMap;

// Everything the user can do from the keyboard, in nine sections: the help
// panel lists it, the command palette offers the entries that carry a
// command, the settings window shows the application shortcuts, and the
// toolbar's tooltips take their labels and keys from it. A constant; the
// current key of a re-bindable command is worked out by keyHint.
namespace CommandCatalog {

struct Entry {
    QString labelKey;  // localisation key of the label
    // The key as shown when no binding applies: the default key, a symbol or
    // word for a fixed key, a menu shortcut, or "" for a command without key.
    QString keyHint;
    std::optional<KeyCommand> command;  // none for the menu shortcuts

    friend bool operator==(const Entry &, const Entry &) = default;
};

struct Category {
    QString titleKey;  // localisation key of the section title
    QList<Entry> entries;

    friend bool operator==(const Category &, const Category &) = default;
};

// The nine sections in display order (41 entries). Built once, on first use.
const QList<Category> &categories();

// The first entry, in section and entry order, that carries `command`
// (same case and payload); none for assignTag.
std::optional<Entry> entry(const KeyCommand &command);

// The entries that carry a command, all sections flattened in order (33).
QList<Entry> commandEntries();

// The text of the command's current key: for a re-bindable command the
// display name of its effective key in `bindings` ("" while unbound),
// otherwise the catalogue's hint ("Enter", "Space", "Esc", or "").
QString keyHint(const KeyCommand &command, const KeyBindingMap &bindings);

}  // namespace CommandCatalog
