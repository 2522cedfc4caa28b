/*
 * Builds the keyboard command catalogue from two tables. Each section lists the rows of the key
 * command table that belong to it, and the app section then adds the menu rows that carry a
 * catalogue label. categories() builds the list once, in the order allCases gives the sections.
 * entry, commandEntries and keyHint all scan that one list. keyHint asks the binding map for a
 * re-bindable command and falls back to the catalogue's hint otherwise.
 */
#include "model/keys/CommandCatalog.h"

#include "model/keys/KeyBinding.h"
#include "model/keys/KeyBindingMap.h"
#include "model/keys/KeyCommandTable.h"

namespace CommandCatalog {

namespace {

// The menus' commands that the catalogue lists, in table order.
QList<Entry> menuShortcuts()
{
    QList<Entry> entries;
    for (const MenuCommandInfo &row : menuCommandTable) {
        // Menu rows without a catalogue label are left out; those that are listed carry no
        // command, so commandEntries skips them and entry never finds them.
        if (row.catalogueLabelKey)
            entries.append(
                {QLatin1String(row.catalogueLabelKey), menuCommandHint(row), std::nullopt});
    }
    return entries;
}

// A section lists its commands in table order, then its menu shortcuts.
QList<Entry> sectionEntries(CommandSection section)
{
    QList<Entry> entries;
    for (const KeyCommandInfo &row : commandTable()) {
        if (row.section != section)
            continue;
        // A row with variants is listed only through its variants, each under its own label but
        // sharing the row's key hint.
        if (row.variants.empty())
            entries.append({QLatin1String(row.labelKey), row.keyHint(), KeyCommand(row.command)});
        for (const KeyCommandVariant &variant : row.variants)
            entries.append({QLatin1String(variant.labelKey), row.keyHint(), variant.command});
    }
    // Only the app section gets the menu shortcuts, after its own commands.
    if (section == CommandSection::app)
        entries.append(menuShortcuts());
    return entries;
}

QList<Category> buildCategories()
{
    QList<Category> categories;
    for (const CommandSection section : allCases<CommandSection>())
        categories.append(
            {QStringLiteral("help.section.") + rawValue(section), sectionEntries(section)});
    return categories;
}

}  // namespace

const QList<Category> &categories()
{
    // A function-local static: built on the first call and shared by reference with every caller
    // afterwards.
    static const QList<Category> all = buildCategories();
    return all;
}

std::optional<Entry> entry(const KeyCommand &command)
{
    for (const Category &category : categories()) {
        for (const Entry &e : category.entries) {
            // A menu shortcut's empty command never equals a command; when a command appears
            // twice, the earlier section's entry wins.
            if (e.command == command)
                return e;
        }
    }
    return std::nullopt;
}

QList<Entry> commandEntries()
{
    QList<Entry> result;
    for (const Category &category : categories()) {
        for (const Entry &e : category.entries) {
            if (e.command)
                result.append(e);
        }
    }
    return result;
}

QString keyHint(const KeyCommand &command, const KeyBindingMap &bindings)
{
    // A re-bindable command takes its key from the map even when that gives an empty name; the
    // catalogue's hint is not consulted for it.
    if (const auto bindableCommand = KeyBinding::bindableCommand(command))
        return KeyBinding::displayName(bindings.key(*bindableCommand));
    // A command that is neither bindable nor listed gives "".
    if (const auto e = entry(command))
        return e->keyHint;
    return {};
}

}  // namespace CommandCatalog
