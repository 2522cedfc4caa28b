#include "model/keys/CommandCatalog.h"

#include "model/keys/KeyBinding.h"
#include "model/keys/KeyBindingMap.h"
#include "model/keys/KeyCommandTable.h"

namespace CommandCatalog {

namespace {

Entry shortcut(const char *labelKey, const QString &keyHint)
{
    return {QLatin1String(labelKey), keyHint, std::nullopt};
}

// The application's menu shortcuts: no KeyCommand runs them, so they have
// no row in the command table. The Command key of the menus is Ctrl here;
// the hints keep the symbol the rest of the interface shows for it.
QList<Entry> menuShortcuts()
{
    const QString cmd = QStringLiteral("\u2318");
    return {shortcut("app.menu.newTab", cmd + QLatin1Char('T')),
            shortcut("app.menu.closeTab", cmd + QLatin1Char('W')),
            shortcut("help.command.selectTab", cmd + QStringLiteral("1\u20139")),
            shortcut("app.menu.bookmarks", cmd + QLatin1Char('B')),
            shortcut("app.menu.visitHistory", cmd + QLatin1Char('Y')),
            shortcut("app.menu.commandPalette", cmd + QLatin1Char('K')),
            shortcut("app.menu.fileSearch", cmd + QLatin1Char('F')),
            shortcut("help.command.settings", cmd + QLatin1Char(','))};
}

// A section lists its commands in table order, then its menu shortcuts.
QList<Entry> sectionEntries(CommandSection section)
{
    QList<Entry> entries;
    for (const KeyCommandInfo &row : commandTable()) {
        if (row.section != section)
            continue;
        if (row.variants.empty())
            entries.append({QLatin1String(row.labelKey), row.keyHint(), KeyCommand(row.command)});
        for (const KeyCommandVariant &variant : row.variants)
            entries.append({QLatin1String(variant.labelKey), row.keyHint(), variant.command});
    }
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
    static const QList<Category> all = buildCategories();
    return all;
}

std::optional<Entry> entry(const KeyCommand &command)
{
    for (const Category &category : categories()) {
        for (const Entry &e : category.entries) {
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
    if (const auto bindableCommand = KeyBinding::bindableCommand(command))
        return KeyBinding::displayName(bindings.key(*bindableCommand));
    if (const auto e = entry(command))
        return e->keyHint;
    return {};
}

}  // namespace CommandCatalog
