// The window: the progress view until the start-up is done, the menus
// before and after, the sheets bound to their stores' flags, the settings
// window and the window's minimum size.

#include "ShellFixture.h"

#include "app/AppMenus.h"
#include "app/MainWindow.h"
#include "views/popovers/SheetPresenter.h"
#include "views/settings/SettingsView.h"

#include <QAction>
#include <QDialog>
#include <QSignalSpy>

namespace {

class MainWindowTest : public ShellTest {
public:
    std::unique_ptr<MainWindow> window;

    void SetUp() override
    {
        makeTabs({QStringLiteral("alpha"), QStringLiteral("beta")});
        window = std::make_unique<MainWindow>(environment);
    }
    void TearDown() override { window.reset(); }

    void start() { window->showShell({*state, *palette}); }
    void trigger(const char *key) { window->menus().action(QLatin1String(key))->trigger(); }
    QDialog *openSheet(SheetPresenter *presenter) const
    {
        return presenter ? presenter->sheet() : nullptr;
    }
};

TEST_F(MainWindowTest, ABookmarkSheetAskedForDuringStartUpOpensWithTheShell)
{
    trigger("app.menu.newTab");
    EXPECT_EQ(state->tabCount(), 2);
    EXPECT_EQ(window->shell(), nullptr);
    trigger("app.menu.bookmarks");
    trigger("app.menu.visitHistory");
    trigger("app.menu.visitHistory");
    EXPECT_TRUE(bookmarks.showPopover());
    EXPECT_FALSE(visits.showPopover());

    start();
    ASSERT_NE(window->shell(), nullptr);
    EXPECT_NE(openSheet(window->bookmarkSheet()), nullptr);
    EXPECT_EQ(openSheet(window->visitHistorySheet()), nullptr);

    trigger("app.menu.bookmarks");
    EXPECT_FALSE(bookmarks.showPopover());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !openSheet(window->bookmarkSheet()); }, 5000));
    trigger("app.menu.visitHistory");
    EXPECT_NE(openSheet(window->visitHistorySheet()), nullptr);
}

TEST_F(MainWindowTest, AfterStartUpTheTabCommandsReachTheShell)
{
    start();
    trigger("app.menu.tab.2");
    EXPECT_EQ(&window->shell()->pane()->navigator(), &state->tab(1).navigator());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("beta"));
    trigger("app.menu.newTab");
    EXPECT_EQ(state->tabCount(), 3);
    EXPECT_EQ(&window->shell()->pane()->navigator(), &state->tab(2).navigator());
    trigger("app.menu.closeTab");
    EXPECT_EQ(state->tabCount(), 2);
    trigger("app.menu.commandPalette");
    EXPECT_TRUE(palette->isPresented());
}

TEST_F(MainWindowTest, SettingsOpenOneWindowAtAnyTime)
{
    trigger("app.menu.settings");
    const QPointer<SettingsView> first = window->settingsWindow();
    ASSERT_FALSE(first.isNull());
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(first->isWindow());
    start();
    trigger("app.menu.settings");
    EXPECT_EQ(window->settingsWindow(), first.data());
    first->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return first.isNull(); }, 5000));
    EXPECT_EQ(window->settingsWindow(), nullptr);
}

TEST_F(MainWindowTest, TheWindowsMinimumFollowsThePanels)
{
    start();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    const auto minimumWidth = [&] { return window->minimumSizeHint().width(); };
    ASSERT_TRUE(QTest::qWaitFor([&] { return minimumWidth() >= 981; }, 5000));
    state->setHelpPanelVisible(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return minimumWidth() < 981; }, 5000));
    EXPECT_GE(minimumWidth(), 720);
    EXPECT_GE(window->minimumSizeHint().height(), 480);
}

TEST_F(MainWindowTest, QuitAsksTheQuitSequence)
{
    QSignalSpy quits(window.get(), &MainWindow::quitRequested);
    trigger("app.menu.quit");
    EXPECT_EQ(quits.count(), 1);
}

}  // namespace
