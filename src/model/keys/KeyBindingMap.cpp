/*
 * Resolves the stored overrides into one key per rebindable command on every call, with no cache.
 * Every query works from that resolution: a single command's key, the reverse lookup from typed
 * characters, and validation of a capture. Equality compares the overrides in NFC.
 */
#include "model/keys/KeyBindingMap.h"

#include "model/basics/Text.h"

#include <QSet>

#include <array>

namespace {

using KeyBinding::Command;

// The key array is indexed by key order, the same index used by rebindableCommands.
constexpr auto &commands = rebindableCommands;
using Keys = std::array<QString, commands.size()>;

Keys resolve(const QMap<QString, QString> &overrides)
{
    Keys keys;
    // Marks the commands that received an override so that the defaults pass leaves them alone.
    std::array<bool, commands.size()> settled {};
    QSet<QString> used;  // NFC forms
    for (std::size_t i = 0; i < commands.size(); ++i) {
        const QString chosen = overrides.value(rawValue(commands[i]));
        // An empty override means the default. A key that an earlier command already holds
        // (compared in NFC) is dropped. Example: if goToParent (order 0) and goBack (order 1) are
        // both overridden to "x", goToParent keeps "x" and goBack falls back to its default "b".
        if (chosen.isEmpty() || used.contains(nfc(chosen)))
            continue;
        keys[i] = chosen;
        settled[i] = true;
        used.insert(nfc(chosen));
    }
    for (std::size_t i = 0; i < commands.size(); ++i) {
        if (settled[i])
            continue;
        const QString fallback = KeyBinding::defaultKey(commands[i]);
        // A default already granted as an override stays with that command, so this one stays ""
        // and is unbound. Example: if copyPath is overridden to "u", goToParent loses its default
        // "u".
        if (!used.contains(fallback)) {  // defaults are ASCII, their own NFC
            keys[i] = fallback;
            used.insert(fallback);
        }
    }
    return keys;
}

QMap<QString, QString> canonical(const QMap<QString, QString> &map)
{
    QMap<QString, QString> result;
    // Two keys with the same NFC form collapse, and QMap::insert keeps the later one in key order.
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        result.insert(nfc(it.key()), nfc(it.value()));
    return result;
}

}  // namespace

QMap<QString, QString> KeyBindingMap::effectiveBindings() const
{
    const Keys keys = resolve(overrides);
    QMap<QString, QString> result;
    for (std::size_t i = 0; i < commands.size(); ++i)
        result.insert(rawValue(commands[i]), keys[i]);
    return result;
}

QString KeyBindingMap::key(Command command) const
{
    const KeyCommandInfo &info = commandInfo(command);
    if (!info.isRebindable())
        return {};
    // The order indexes the resolved array because rebindableCommands places each command at its
    // order.
    return resolve(overrides)[std::size_t(info.key.order)];
}

std::optional<KeyCommand> KeyBindingMap::command(const QString &characters) const
{
    // This guard matters because unbound commands resolve to "", which must never match a press.
    if (characters.isEmpty())
        return std::nullopt;
    const Keys keys = resolve(overrides);
    for (std::size_t i = 0; i < commands.size(); ++i) {
        if (textEquals(keys[i], characters))
            return KeyBinding::keyCommand(commands[i]);
    }
    return std::nullopt;
}

// Capture kinds other than character are rejected before any resolution is done.
KeyBindingValidation KeyBindingMap::validate(const KeyCapture &capture, Command beingBound) const
{
    switch (capture.kind) {
    case KeyCapture::Case::reserved:
        return KeyBindingValidation::reserved();
    case KeyCapture::Case::modifierOnly:
        return KeyBindingValidation::modifierOnly();
    case KeyCapture::Case::character:
        break;
    }
    // A press that typed nothing cannot be bound; compared with the keys it
    // would "conflict" with every unbound command.
    if (capture.text.isEmpty())
        return KeyBindingValidation::reserved();
    const Keys keys = resolve(overrides);
    for (std::size_t i = 0; i < commands.size(); ++i) {
        // The command being bound is skipped, so re-recording its own current key is accepted.
        if (commands[i] != beingBound && textEquals(keys[i], capture.text))
            return KeyBindingValidation::conflict(commands[i]);
    }
    return KeyBindingValidation::accepted(capture.text);
}

bool operator==(const KeyBindingMap &a, const KeyBindingMap &b)
{
    // Exactly equal maps are accepted without normalising either one.
    return a.overrides == b.overrides || canonical(a.overrides) == canonical(b.overrides);
}
