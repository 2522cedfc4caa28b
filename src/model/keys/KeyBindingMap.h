#pragma once

#include "model/keys/KeyBinding.h"
#include "model/keys/KeyBindingValidation.h"
#include "model/keys/KeyCapture.h"
#include "model/keys/KeyCommand.h"

#include <QMap>
#include <QString>

#include <optional>

// The user's key overrides and the rules that resolve them into one key per
// command. Nothing is cached: every rule works from the overrides it is
// given, so a changed setting applies to the next key press.
//
// Built straight from the settings field: KeyBindingMap {settings.keyBindings}.
struct KeyBindingMap {
    // Raw value of a KeyBinding::Command -> the key the user chose. Entries
    // naming no command are ignored; an empty key means the default.
    QMap<QString, QString> overrides;

    // Raw value -> effective key for every rebindable command; "" marks an unbound
    // command. No non-empty key goes to two commands: overrides are granted
    // first in command order (the earlier command keeps a key two overrides
    // share), then defaults fill in where their key is still free.
    QMap<QString, QString> effectiveBindings() const;

    // The effective key of one command (possibly empty; always empty for a
    // command that is not rebindable).
    QString key(KeyBinding::Command command) const;

    // The command whose effective key equals `characters` exactly
    // (case-sensitive, canonically equivalent); none for empty characters.
    std::optional<KeyCommand> command(const QString &characters) const;

    // Whether `capture` may become the key of `beingBound`: a character that
    // is the current key of another command conflicts with it; the
    // command's own current key never does.
    KeyBindingValidation validate(const KeyCapture &capture, KeyBinding::Command beingBound) const;

    // Overrides are compared canonically (NFC), as texts are everywhere.
    friend bool operator==(const KeyBindingMap &a, const KeyBindingMap &b);
};
