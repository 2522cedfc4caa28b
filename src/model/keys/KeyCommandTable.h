#pragma once

#include "model/basics/EnumText.h"
#include "model/files/SortKey.h"
#include "model/keys/KeyCommand.h"
#include "model/keys/KeyPress.h"

#include <QString>

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

// Everything about a command that is not behaviour, one row per
// KeyCommand::Case: its name, its key, the label it is shown under, its place
// in the command catalogue and the words the palette finds it by. KeyCommand
// (names, fixed keys), KeyBinding (defaults and their order), CommandCatalog
// and the palette's keywords all read this table, so adding a command is one
// case in KeyCommand and one row here.

// The sections of the command catalogue, in the order the help panel shows
// them. The title of a section is the localisation key "help.section." and
// its name.
enum class CommandSection : quint8 { navigation, view, file, mark, batch, tags, tab, app, help };

template<>
struct EnumCases<CommandSection> {
    using S = CommandSection;
    static constexpr std::array cases {
        std::pair {S::navigation, "navigation"},
        std::pair {S::view, "view"},
        std::pair {S::file, "file"},
        std::pair {S::mark, "mark"},
        std::pair {S::batch, "batch"},
        std::pair {S::tags, "tags"},
        std::pair {S::tab, "tab"},
        std::pair {S::app, "app"},
        std::pair {S::help, "help"},
    };
};

// How a command is reached from the keyboard.
struct CommandKey {
    enum class Kind : quint8 {
        none,  // only through the palette, the toolbar or a menu
        fixed,  // one key the user cannot change (Return, Space, Escape)
        rebindable,  // a one-character key the user may replace
    };
    Kind kind = Kind::none;
    // rebindable: the key until the user rebinds it; fixed: how the key is
    // shown ("Enter"). UTF-8.
    const char *text = "";
    // fixed: the code of the key (KeyPress::KeyCode).
    quint16 keyCode = 0;
    // rebindable: the place among the rebindable commands. The settings list
    // them in this order, and of two overrides with one key the earlier
    // command keeps it. Never reorder: stored overrides rely on it.
    int order = -1;
};

constexpr CommandKey rebindable(int order, const char *defaultKey)
{
    return {CommandKey::Kind::rebindable, defaultKey, 0, order};
}
constexpr CommandKey fixedKey(quint16 keyCode, const char *shown)
{
    return {CommandKey::Kind::fixed, shown, keyCode, -1};
}
inline constexpr CommandKey noKey {};

// What differs per payload of a command that the catalogue lists once per
// payload (sortBy: one entry per sort key).
struct KeyCommandVariant {
    KeyCommand command;
    const char *labelKey;
    const char *keywords;
};

// One row of the command table.
struct KeyCommandInfo {
    KeyCommand::Case command;
    // The case name: logs, test messages, and the key under which a
    // rebindable command's override is stored (app-settings.json).
    const char *name;
    CommandKey key;
    // Localisation key of the label in the catalogue, the palette and the
    // settings; empty when the variants carry the labels.
    const char *labelKey;
    // None: the catalogue has no entry for the command (assignTag).
    std::optional<CommandSection> section;
    // Fixed English words the palette matches besides the localized label,
    // so a command is found by English words in any interface language.
    const char *keywords;
    // When not empty, the catalogue lists these instead of the case itself.
    std::span<const KeyCommandVariant> variants {};

    constexpr bool isRebindable() const { return key.kind == CommandKey::Kind::rebindable; }
    QString defaultKey() const;  // empty unless rebindable
    // The key as the catalogue shows it: the default key, the fixed key's
    // symbol, or empty.
    QString keyHint() const { return QString::fromUtf8(key.text); }
    // The keywords of this payload of the command (a variant's, else the row's).
    QString keywordsOf(const KeyCommand &command) const;
};

inline constexpr std::array sortByVariants {
    KeyCommandVariant {KeyCommand::sortBy(SortKey::name), "nav.sortByName", "sort by name"},
    KeyCommandVariant {KeyCommand::sortBy(SortKey::dateModified), "nav.sortByDate",
                       "sort by date modified"},
    KeyCommandVariant {KeyCommand::sortBy(SortKey::size), "nav.sortBySize", "sort by size"},
    KeyCommandVariant {KeyCommand::sortBy(SortKey::kind), "nav.sortByKind", "sort by kind type"},
};

namespace commandTableDetail {

using C = KeyCommand::Case;
using S = CommandSection;

// In catalogue order: the rows of a section follow each other as the help
// panel lists them.
inline constexpr auto rows = std::to_array<KeyCommandInfo>({
    // case, name, key, label key, section, palette keywords
    {C::openSelection, "openSelection", fixedKey(KeyPress::returnKey, "Enter"), "nav.openSelection",
     S::navigation, "open selection enter"},
    {C::goToParent, "goToParent", rebindable(0, "u"), "nav.goToParent", S::navigation,
     "go to parent folder up"},
    {C::goBack, "goBack", rebindable(1, "b"), "nav.goBack", S::navigation, "go back navigate"},
    {C::goForward, "goForward", rebindable(2, "f"), "nav.goForward", S::navigation,
     "go forward navigate"},
    {C::toggleHidden, "toggleHidden", rebindable(3, "."), "nav.toggleHidden", S::view,
     "toggle hidden dotfiles show hide"},
    {C::startFuzzySearch, "startFuzzySearch", rebindable(12, "s"), "nav.fuzzySearch", S::view,
     "fuzzy search filter files"},
    {C::sortBy, "sortBy", noKey, "", S::view, "sort by", sortByVariants},
    {C::openViewOptions, "openViewOptions", rebindable(14, "v"), "nav.viewOptions", S::view,
     "view options sort group"},
    {C::cycleGroup, "cycleGroup", rebindable(15, "g"), "nav.cycleGroup", S::view,
     "group by cycle tag kind directory"},
    {C::sortCycle, "sortCycle", rebindable(21, "o"), "nav.sortCycle", S::view,
     "sort cycle toggle order name date size kind"},
    {C::previewSelection, "previewSelection", rebindable(13, "l"), "nav.preview", S::view,
     "preview quick look ql peek"},
    {C::toggleThumbnailPanel, "toggleThumbnailPanel", rebindable(24, "L"),
     "nav.toggleThumbnailPanel", S::view, "thumbnail panel preview info inspector sidebar"},
    {C::createFile, "createFile", rebindable(11, "n"), "nav.createFile", S::file,
     "create new file"},
    {C::createFolder, "createFolder", rebindable(19, "N"), "nav.createFolder", S::file,
     "create new folder directory"},
    {C::renameSelection, "renameSelection", rebindable(9, "r"), "nav.rename", S::file,
     "rename file folder"},
    {C::copyPath, "copyPath", rebindable(4, "p"), "nav.copyPath", S::file, "copy path clipboard"},
    {C::openInTerminal, "openInTerminal", rebindable(5, "t"), "nav.openInTerminal", S::file,
     "open terminal shell"},
    {C::sendToClaudeCode, "sendToClaudeCode", noKey, "nav.sendToClaudeCode", S::file,
     "claude code send terminal ai"},
    {C::openContextMenu, "openContextMenu", rebindable(10, "k"), "nav.openContextMenu", S::file,
     "open context menu"},
    {C::toggleMark, "toggleMark", fixedKey(KeyPress::space, "Space"), "nav.toggleMark", S::mark,
     "toggle mark select"},
    {C::clearMarks, "clearMarks", fixedKey(KeyPress::escape, "Esc"), "nav.clearMarks", S::mark,
     "clear marks deselect all"},
    {C::moveMarked, "moveMarked", rebindable(7, "m"), "nav.moveMarked", S::batch,
     "move marked files"},
    {C::copyMarked, "copyMarked", rebindable(6, "c"), "nav.copyMarked", S::batch,
     "copy marked files"},
    {C::deleteMarked, "deleteMarked", rebindable(8, "d"), "nav.deleteMarked", S::batch,
     "delete marked trash remove"},
    {C::cycleTag, "cycleTag", rebindable(22, "y"), "nav.cycleTag", S::tags,
     "tag cycle toggle color label next"},
    {C::clearTag, "clearTag", rebindable(23, "h"), "nav.clearTag", S::tags,
     "tag clear remove untag none label"},
    {C::prevTab, "prevTab", rebindable(16, "["), "nav.prevTab", S::tab, "previous tab"},
    {C::nextTab, "nextTab", rebindable(17, "]"), "nav.nextTab", S::tab, "next tab"},
    {C::addBookmark, "addBookmark", rebindable(18, "+"), "nav.addBookmark", S::tab,
     "add bookmark save"},
    {C::showHelp, "showHelp", rebindable(20, "?"), "nav.showHelp", S::help, "show help shortcuts"},
    {C::assignTag, "assignTag", noKey, "", std::nullopt, "tag color label"},
});

static_assert(rows.size() == KeyCommand::caseCount, "one row per KeyCommand::Case");

template<typename Predicate>
constexpr std::size_t countRows(Predicate predicate)
{
    return std::size_t(std::count_if(rows.begin(), rows.end(), predicate));
}

constexpr bool everyCaseHasOneRow()
{
    for (std::size_t c = 0; c < KeyCommand::caseCount; ++c) {
        if (countRows([c](const KeyCommandInfo &r) { return std::size_t(r.command) == c; }) != 1)
            return false;
    }
    return true;
}
static_assert(everyCaseHasOneRow(), "a case has no row, or two");

constexpr std::size_t rebindableCount()
{
    return countRows([](const KeyCommandInfo &r) { return r.isRebindable(); });
}

// The orders number the rebindable commands 0, 1, 2, ... without a gap, and
// their default keys are single characters that differ.
constexpr bool rebindableKeysAreSound()
{
    for (std::size_t order = 0; order < rebindableCount(); ++order) {
        if (countRows([order](const KeyCommandInfo &r) {
                return r.isRebindable() && std::size_t(r.key.order) == order;
            })
            != 1)
            return false;
    }
    for (const KeyCommandInfo &a : rows) {
        const std::string_view key(a.key.text);
        if (a.isRebindable()
            && (key.size() != 1
                || countRows([key](const KeyCommandInfo &b) {
                       return b.isRebindable() && std::string_view(b.key.text) == key;
                   })
                    != 1))
            return false;
    }
    return true;
}
static_assert(rebindableKeysAreSound(), "rebindable orders or default keys are off");

constexpr bool variantsCarryTheirCase()
{
    for (const KeyCommandInfo &r : rows) {
        for (const KeyCommandVariant &v : r.variants) {
            if (v.command.kind() != r.command)
                return false;
        }
    }
    return true;
}
static_assert(variantsCarryTheirCase());

}  // namespace commandTableDetail

// Every row, in catalogue order.
constexpr std::span<const KeyCommandInfo, KeyCommand::caseCount> commandTable()
{
    return commandTableDetail::rows;
}

// The row of a case.
constexpr const KeyCommandInfo &commandInfo(KeyCommand::Case command)
{
    for (const KeyCommandInfo &row : commandTable()) {
        if (row.command == command)
            return row;
    }
    return commandTable().front();  // unreachable: every case has a row
}

// The rebindable commands in their order (KeyCommandInfo::key.order).
inline constexpr auto rebindableCommands = [] {
    std::array<KeyCommand::Case, commandTableDetail::rebindableCount()> result {};
    for (const KeyCommandInfo &row : commandTable()) {
        if (row.isRebindable())
            result[std::size_t(row.key.order)] = row.command;
    }
    return result;
}();

// Where a menu command acts from. The browser window's commands act while
// that window, one of its sheets or one of its popovers has the focus; the
// others from every window of the program (the settings window too).
enum class CommandScope : quint8 { browserWindow, everyWindow };

// The menus of the menu bar, in their order.
enum class AppMenu : quint8 { file, tabs, view };

// What a menu command does. The menus handle them in one switch without a
// default, so a command without a handler is a compiler warning (-Wswitch)
// rather than an item that silently does nothing. The nine tab items are
// selectTab, each for the tab of its mnemonic.
enum class MenuCommand : quint8 {
    newTab,
    closeTab,
    selectTab,
    bookmarks,
    visitHistory,
    commandPalette,
    toggleThumbnailPanel,
    fileSearch,
    settings,
    quit,
};

// One command of the menus. No KeyCommand runs these: the menus build their
// actions from the rows, the help panel and the settings list the rows that
// carry a catalogue label, and a test checks that no two commands of one
// scope share a key.
struct MenuCommandInfo {
    MenuCommand command;
    // Stable name: the action's object name and the tests' handle.
    const char *name;
    // Localisation key of the menu item's title.
    const char *labelKey;
    // The default shortcut in QKeySequence's portable text ("Ctrl+T"); ""
    // for none.
    const char *shortcut;
    CommandScope scope;
    AppMenu menu;
    // The menu item's mnemonic: the letter is underlined where the title
    // has it, else written after the title in brackets (the Japanese form).
    char mnemonic;
    // The catalogue's entry for the command, when it has one: its label key
    // and, when it differs from the shortcut, the key as shown ("⌘1–9").
    const char *catalogueLabelKey = nullptr;
    const char *catalogueHint = nullptr;
};

namespace menuCommandDetail {

using Scope = CommandScope;
using M = AppMenu;

constexpr MenuCommandInfo selectTab(const char *name, const char *shortcut, char digit)
{
    return {MenuCommand::selectTab, name,    "app.menu.tab", shortcut,
            Scope::browserWindow,   M::tabs, digit};
}

// A menu item for a command of the key table, named and titled as there:
// the command is defined once, in that table.
constexpr MenuCommandInfo keyCommandItem(MenuCommand command, KeyCommand::Case keyCommand, M menu,
                                         char mnemonic)
{
    const KeyCommandInfo &row = commandInfo(keyCommand);
    return {command, row.name, row.labelKey, "", Scope::browserWindow, menu, mnemonic};
}

}  // namespace menuCommandDetail

// The menus' commands in catalogue order; each menu lists its own rows in
// this order.
inline constexpr auto menuCommandTable = [] {
    using namespace menuCommandDetail;
    return std::to_array<MenuCommandInfo>({
        {MenuCommand::newTab, "newTab", "app.menu.newTab", "Ctrl+T", Scope::browserWindow, M::file,
         'N', "app.menu.newTab"},
        {MenuCommand::closeTab, "closeTab", "app.menu.closeTab", "Ctrl+W", Scope::browserWindow,
         M::file, 'C', "app.menu.closeTab"},
        {MenuCommand::selectTab, "selectTab1", "app.menu.tab", "Ctrl+1", Scope::browserWindow,
         M::tabs, '1', "help.command.selectTab", "\u23181\u20139"},
        selectTab("selectTab2", "Ctrl+2", '2'),
        selectTab("selectTab3", "Ctrl+3", '3'),
        selectTab("selectTab4", "Ctrl+4", '4'),
        selectTab("selectTab5", "Ctrl+5", '5'),
        selectTab("selectTab6", "Ctrl+6", '6'),
        selectTab("selectTab7", "Ctrl+7", '7'),
        selectTab("selectTab8", "Ctrl+8", '8'),
        selectTab("selectTab9", "Ctrl+9", '9'),
        {MenuCommand::bookmarks, "bookmarks", "app.menu.bookmarks", "Ctrl+B", Scope::browserWindow,
         M::view, 'B', "app.menu.bookmarks"},
        {MenuCommand::visitHistory, "visitHistory", "app.menu.visitHistory", "Ctrl+Y",
         Scope::browserWindow, M::view, 'H', "app.menu.visitHistory"},
        {MenuCommand::commandPalette, "commandPalette", "app.menu.commandPalette", "Ctrl+K",
         Scope::browserWindow, M::view, 'P', "app.menu.commandPalette"},
        keyCommandItem(MenuCommand::toggleThumbnailPanel, KeyCommand::Case::toggleThumbnailPanel,
                       M::view, 'T'),
        {MenuCommand::fileSearch, "fileSearch", "app.menu.fileSearch", "Ctrl+F",
         Scope::browserWindow, M::view, 'F', "app.menu.fileSearch"},
        {MenuCommand::settings, "settings", "app.menu.settings", "Ctrl+,", Scope::everyWindow,
         M::file, 'S', "help.command.settings"},
        {MenuCommand::quit, "quit", "app.menu.quit", "Ctrl+Q", Scope::everyWindow, M::file, 'Q'},
    });
}();

// Keys beside the tables' commands, in QKeySequence's portable text. The
// Linux desktop's conventions: F10 opens the menu bar of the browser
// window, Shift+F10 and the Menu key the cursor item's context menu (as "k"
// does); Ctrl+W and Escape close the settings window, Ctrl+Tab and
// Ctrl+Shift+Tab step through its tabs. The key fields of the
// popovers and the address bar eat Ctrl+K and Ctrl+Y as their own editing
// keys; the browser window takes those two back for its menu commands.
inline constexpr const char *menuBarKey = "F10";
inline constexpr std::array<const char *, 2> contextMenuKeys {"Shift+F10", "Menu"};
inline constexpr std::array<const char *, 2> closeSettingsKeys {"Ctrl+W", "Esc"};
inline constexpr const char *nextSettingsTabKey = "Ctrl+Tab";
inline constexpr const char *previousSettingsTabKey = "Ctrl+Shift+Tab";
inline constexpr std::array<const char *, 2> keysTakenFromFields {"Ctrl+K", "Ctrl+Y"};

// The row of a menu command by its name; null for an unknown name.
const MenuCommandInfo *menuCommandInfo(std::string_view name);

// The catalogue's hint for a menu shortcut: the Ctrl of "Ctrl+T" written as
// the Command symbol the catalogue's hints use ("⌘T"); the display turns it
// back (shortcutText).
QString menuCommandHint(const MenuCommandInfo &row);

// Case names, for logs, test messages and stored overrides.
template<>
struct EnumCases<KeyCommand::Case> {
    static constexpr auto cases = [] {
        std::array<std::pair<KeyCommand::Case, const char *>, KeyCommand::caseCount> result {};
        for (const KeyCommandInfo &row : commandTable())
            result[std::size_t(row.command)] = {row.command, row.name};
        return result;
    }();
};
