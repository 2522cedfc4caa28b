// The one key table: no key reaches two commands where it is pressed, and
// the menus' titles carry their mnemonics.

#include "model/keys/KeyCommandTable.h"
#include "model/keys/MenuItemTitle.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QStringList>

namespace {

struct Binding {
    QString key;  // portable key text, or the character a single key types
    QString command;
};

// The keys that reach more than one command: "key: command, command".
QStringList collisions(const QList<Binding> &bindings)
{
    QMap<QString, QStringList> byKey;
    for (const Binding &b : bindings)
        byKey[b.key].append(b.command);
    QStringList result;
    for (auto it = byKey.cbegin(); it != byKey.cend(); ++it) {
        if (it.value().size() > 1)
            result.append(it.key() + QStringLiteral(": ") + it.value().join(QStringLiteral(", ")));
    }
    return result;
}

template<typename Keys>
void addKeys(QList<Binding> &bindings, const Keys &keys, const char *command)
{
    for (const char *key : keys)
        bindings.append({QLatin1String(key), QLatin1String(command)});
}

void addMenuCommands(QList<Binding> &bindings, std::span<const MenuCommandInfo> rows,
                     CommandScope scope)
{
    for (const MenuCommandInfo &row : rows) {
        if (row.scope == scope && *row.shortcut)
            bindings.append({QLatin1String(row.shortcut), QLatin1String(row.name)});
    }
}

// What a press in the browser window (or one of its sheets) may reach: the
// pane's single keys, the desktop's keys, the browser's menu commands and
// those of every window.
QList<Binding> browserWindowKeys(std::span<const MenuCommandInfo> rows)
{
    QList<Binding> bindings;
    for (const KeyCommandInfo &row : commandTable()) {
        if (row.key.kind != CommandKey::Kind::none)
            bindings.append({QString::fromUtf8(row.key.text), QLatin1String(row.name)});
    }
    addKeys(bindings, std::array {menuBarKey}, "openMenuBar");
    addKeys(bindings, contextMenuKeys, "openContextMenu");
    addMenuCommands(bindings, rows, CommandScope::browserWindow);
    addMenuCommands(bindings, rows, CommandScope::everyWindow);
    return bindings;
}

QList<Binding> settingsWindowKeys(std::span<const MenuCommandInfo> rows)
{
    QList<Binding> bindings;
    addKeys(bindings, closeSettingsKeys, "closeSettings");
    addKeys(bindings, std::array {nextSettingsTabKey}, "nextSettingsTab");
    addKeys(bindings, std::array {previousSettingsTabKey}, "previousSettingsTab");
    addMenuCommands(bindings, rows, CommandScope::everyWindow);
    return bindings;
}

TEST(KeyTable, NoKeyReachesTwoCommandsInOneScope)
{
    EXPECT_EQ(collisions(browserWindowKeys(menuCommandTable)), QStringList {});
    EXPECT_EQ(collisions(settingsWindowKeys(menuCommandTable)), QStringList {});
}

TEST(KeyTable, ACommandOfEveryWindowCollidesWithTheWindowsOwnKeys)
{
    // Quit moved onto Ctrl+W would close Settings and quit at once.
    auto rows = menuCommandTable;
    for (MenuCommandInfo &row : rows) {
        if (std::string_view(row.name) == "quit")
            row.shortcut = "Ctrl+W";
    }
    EXPECT_EQ(collisions(settingsWindowKeys(rows)), QStringList {"Ctrl+W: closeSettings, quit"});
    EXPECT_EQ(collisions(browserWindowKeys(rows)), QStringList {"Ctrl+W: closeTab, quit"});
}

TEST(KeyTable, EveryMenuCommandHasItsOwnName)
{
    for (const MenuCommandInfo &row : menuCommandTable)
        EXPECT_EQ(menuCommandInfo(row.name), &row) << row.name;
    EXPECT_EQ(menuCommandInfo("nothing"), nullptr);
}

struct TitleCase {
    const char *label;
    QString text;
    char mnemonic;
    QString title;
};

class MenuItemTitleTest : public testing::TestWithParam<TitleCase> { };

TEST_P(MenuItemTitleTest, MarksTheLetterOrWritesItAfter)
{
    const TitleCase &c = GetParam();
    const QString title = menuItemTitle(c.text, QLatin1Char(c.mnemonic));
    EXPECT_EQ(title, c.title);
    // The text itself reads back, whatever form the letter took.
    EXPECT_EQ(withoutMnemonic(title), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Titles, MenuItemTitleTest,
    testing::Values(TitleCase {"firstLetter", "New Tab", 'N', "&New Tab"},
                    TitleCase {"ignoresCase", "Visit History", 'h', "Visit &History"},
                    TitleCase {"digit", "Tab 4", '4', "Tab &4"},
                    TitleCase {"japaneseAppends", QStringLiteral("新規タブ"), 'N',
                               QStringLiteral("新規タブ(&N)")},
                    TitleCase {"beforeTheEllipsis", QStringLiteral("設定…"), 's',
                               QStringLiteral("設定(&S)…")},
                    TitleCase {"ampersandStaysVisible", "Tags & Colours", 'C', "Tags && &Colours"}),
    [](const auto &info) { return std::string(info.param.label); });

}  // namespace
