// The menu commands over the started state.

#include "app/AppMenus.h"
#include "model/settings/AppLanguage.h"
#include "services/language/LanguageEnvironment.h"
#include "state/AppStateFixture.h"
#include "state/palette/CommandPaletteStore.h"

#include <QAction>
#include <QMenuBar>

namespace {

class AppMenusTest : public AppStateTest {
protected:
    // With an empty bundle, titles come out as their keys, as the tab.4 check below shows.
    LanguageEnvironment language {LanguageBundle {}};
    QMenuBar bar;
    SequentialUuidSource ids;
    std::optional<CommandPaletteStore> palette;
    std::optional<StartedState> started;
    std::optional<AppMenus> menus;

    // The tree has two folders and the state has a tab for each. The palette, started state and
    // menus are built in that order and installed into the bar.
    void SetUp() override
    {
        tree.add({{"A/", ""}, {"B/", ""}});
        makeState({"A", "B"});
        palette.emplace(bookmarks, *state, visits, language, ids);
        started.emplace(StartedState {*state, *palette});
        menus.emplace(language, bookmarks, visits, *started);
        menus->install(bar);
    }
    // The key must name an installed action.
    void trigger(const char *key) { menus->action(QLatin1String(key))->trigger(); }
};

TEST_F(AppMenusTest, BookmarksAndHistoryToggleTheirSheets)
{
    trigger("app.menu.bookmarks");
    EXPECT_TRUE(bookmarks.showPopover());
    trigger("app.menu.bookmarks");
    EXPECT_FALSE(bookmarks.showPopover());
    trigger("app.menu.visitHistory");
    EXPECT_TRUE(visits.showPopover());
}

TEST_F(AppMenusTest, AfterStartUpTheTabCommandsActOnTheState)
{
    // With two tabs, tab 3 clamps to the last one, index 1.
    trigger("app.menu.tab.3");  // clamped to the last tab
    EXPECT_EQ(state->activeTabIndex(), 1);
    trigger("app.menu.newTab");
    EXPECT_EQ(state->tabCount(), 3);
    // The new tab shows B, the folder of the tab that was active when it was made.
    EXPECT_EQ(state->activeTab()->navigator().currentPath(), tree.path("B"));
    trigger("app.menu.closeTab");
    EXPECT_EQ(state->tabCount(), 2);
    state->togglePin(state->activeTabIndex());
    // Closing is refused for a pinned active tab, so the count stays at 2.
    trigger("app.menu.closeTab");
    EXPECT_EQ(state->tabCount(), 2);
    trigger("nav.toggleThumbnailPanel");
    EXPECT_TRUE(state->isThumbnailPanelVisible());
    trigger("app.menu.commandPalette");
    EXPECT_TRUE(palette->isPresented());
}

TEST_F(AppMenusTest, ShortcutsAreCtrlAndTitlesComeFromTheLanguage)
{
    EXPECT_EQ(menus->action(QStringLiteral("app.menu.newTab"))->shortcut(),
              QKeySequence(Qt::CTRL | Qt::Key_T));
    EXPECT_EQ(menus->action(QStringLiteral("app.menu.tab.9"))->shortcut(),
              QKeySequence(Qt::CTRL | Qt::Key_9));
    EXPECT_EQ(menus->action(QStringLiteral("app.menu.fileSearch"))->shortcut(),
              QKeySequence(Qt::CTRL | Qt::Key_F));
    EXPECT_TRUE(menus->action(QStringLiteral("nav.toggleThumbnailPanel"))->shortcut().isEmpty());
    EXPECT_EQ(menus->action(QStringLiteral("app.menu.tab.4"))->text(),
              QStringLiteral("app.menu.tab &4"));
}

// Alt+F opens the File menu, Alt+N then opens a tab: in both languages
// every title and item carries its letter.
TEST_F(AppMenusTest, MenusAndItemsCarryTheirLetterInBothLanguages)
{
    struct Case {
        AppLanguage language;
        QStringList titles;
        QString newTab, settings;
    };
    // "&" marks the letter that Alt opens. The Japanese titles add the letter in parentheses after
    // the text.
    const Case cases[] {
        {AppLanguage::en, {"&File", "&Tabs", "&View"}, "&New Tab", "&Settings…"},
        {AppLanguage::ja, {"ファイル(&F)", "タブ(&T)", "表示(&V)"}, "新規タブ(&N)", "設定(&S)…"},
    };
    for (const Case &c : cases) {
        LanguageEnvironment shown {LanguageEnvironment::bundleForLanguage(c.language)};
        QMenuBar shownBar;
        AppMenus shownMenus {shown, bookmarks, visits, *started};
        shownMenus.install(shownBar);
        QStringList titles;
        // The bar's own actions are its menus, in order.
        for (const QAction *menu : shownBar.actions())
            titles << menu->text();
        EXPECT_EQ(titles, c.titles) << int(c.language);
        EXPECT_EQ(shownMenus.action(QStringLiteral("app.menu.newTab"))->text(), c.newTab);
        EXPECT_EQ(shownMenus.action(QStringLiteral("app.menu.settings"))->text(), c.settings);
    }
}

TEST_F(AppMenusTest, QuitAsksTheQuitSequence)
{
    int requests = 0;
    // Quitting only emits a request; the test counts the signal.
    QObject::connect(&*menus, &AppMenus::quitRequested, [&] { ++requests; });
    trigger("app.menu.quit");
    EXPECT_EQ(requests, 1);
}

}  // namespace
