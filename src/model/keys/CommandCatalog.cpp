#include "model/keys/CommandCatalog.h"

#include "model/keys/KeyBinding.h"
#include "model/keys/KeyBindingMap.h"

namespace CommandCatalog {

namespace {

Entry commandEntry(const char *labelKey, const QString &keyHint, KeyCommand command)
{
    return {QLatin1String(labelKey), keyHint, command};
}

// A re-bindable command, shown under its label key with its default key.
Entry bindable(KeyBinding::Command command)
{
    return {KeyBinding::labelKey(command), KeyBinding::defaultKey(command),
            KeyBinding::keyCommand(command)};
}

Entry shortcut(const char *labelKey, const QString &keyHint)
{
    return {QLatin1String(labelKey), keyHint, std::nullopt};
}

QList<Category> buildCategories()
{
    using C = KeyBinding::Command;
    const QString noKey;
    // The Command key of the menus is Ctrl here; the hints keep the symbol
    // the rest of the interface shows for it.
    const QString cmd = QStringLiteral("\u2318");
    return {
        {QStringLiteral("help.section.navigation"),
         {commandEntry("nav.openSelection", QStringLiteral("\u21A9"), KeyCommand::openSelection),
          bindable(C::goToParent), bindable(C::goBack), bindable(C::goForward)}},
        {QStringLiteral("help.section.view"),
         {bindable(C::toggleHidden), bindable(C::startFuzzySearch),
          commandEntry("nav.sortByName", noKey, KeyCommand::sortBy(SortKey::name)),
          commandEntry("nav.sortByDate", noKey, KeyCommand::sortBy(SortKey::dateModified)),
          commandEntry("nav.sortBySize", noKey, KeyCommand::sortBy(SortKey::size)),
          commandEntry("nav.sortByKind", noKey, KeyCommand::sortBy(SortKey::kind)),
          bindable(C::openViewOptions), bindable(C::cycleGroup), bindable(C::sortCycle),
          bindable(C::previewSelection), bindable(C::toggleThumbnailPanel)}},
        {QStringLiteral("help.section.file"),
         {bindable(C::createFile), bindable(C::createFolder), bindable(C::renameSelection),
          bindable(C::copyPath), bindable(C::openInTerminal),
          commandEntry("nav.sendToClaudeCode", noKey, KeyCommand::sendToClaudeCode),
          bindable(C::openContextMenu)}},
        {QStringLiteral("help.section.mark"),
         {commandEntry("nav.toggleMark", QStringLiteral("Space"), KeyCommand::toggleMark),
          commandEntry("nav.clearMarks", QStringLiteral("Esc"), KeyCommand::clearMarks)}},
        {QStringLiteral("help.section.batch"),
         {bindable(C::moveMarked), bindable(C::copyMarked), bindable(C::deleteMarked)}},
        {QStringLiteral("help.section.tags"), {bindable(C::cycleTag), bindable(C::clearTag)}},
        {QStringLiteral("help.section.tab"),
         {bindable(C::prevTab), bindable(C::nextTab), bindable(C::addBookmark)}},
        {QStringLiteral("help.section.app"),
         {shortcut("app.menu.newTab", cmd + QLatin1Char('T')),
          shortcut("app.menu.closeTab", cmd + QLatin1Char('W')),
          shortcut("help.command.selectTab", cmd + QStringLiteral("1\u20139")),
          shortcut("app.menu.bookmarks", cmd + QLatin1Char('B')),
          shortcut("app.menu.visitHistory", cmd + QLatin1Char('Y')),
          shortcut("app.menu.commandPalette", cmd + QLatin1Char('K')),
          shortcut("app.menu.fileSearch", cmd + QLatin1Char('F')),
          shortcut("help.command.settings", cmd + QLatin1Char(','))}},
        {QStringLiteral("help.section.help"), {bindable(C::showHelp)}},
    };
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
