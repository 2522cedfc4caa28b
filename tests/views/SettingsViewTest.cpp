/*
 * Drives the settings window through its tabs with real clicks and keys over the fixture's stores.
 * It checks which tab the window opens on, how the window's size follows the shown page, and what
 * the General, Terminal and Privacy tabs write to the store, the updater, the terminal fake and
 * the disk-access coordinator. Each test builds its view with open(), so a tab chosen in
 * selectedTab or a setting put in store before that call is what the view first shows. With the
 * empty language bundle, texts are compared by their keys unless a test installs a real bundle.
 */
#include "views/settings/SettingsView.h"

#include "SettingsFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

namespace {

using Presentation = FullDiskAccessCoordinator::Presentation;

class SettingsViewTest : public SettingsFixture {
protected:
    // Builds the window over the fixture's objects and waits until it is active. The unique_ptr
    // lets a test destroy it with reset() and open a fresh one over the same stores, to check what
    // outlives the window.
    std::unique_ptr<SettingsView> open()
    {
        auto view = std::make_unique<SettingsView>(SettingsView::Inputs {
            store, updater, tagStore, terminals, lang, coordinator, selectedTab, colorPanel});
        showActive(*view);
        return view;
    }

    // Clicks the centre of the tab's title, as a user would, so the view goes through a real tab
    // change on the bar.
    static void clickTab(SettingsView &view, int index)
    {
        QTabBar *bar = view.tabs().tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    }

    // Returns the first widget of type T in the page of `tab`, or, given `text`, the first whose
    // text property equals it. Returns nullptr when nothing matches.
    template<typename T>
    static T *in(SettingsView &view, SettingsView::Tab tab, const QString &text = {})
    {
        for (T *widget : view.tab(tab)->findChildren<T *>()) {
            if (text.isEmpty() || widget->property("text").toString() == text)
                return widget;
        }
        return nullptr;
    }
};

TEST_F(SettingsViewTest, FirstUseOpensTheGeneralTab)
{
    auto view = open();
    EXPECT_EQ(view->tabs().currentIndex(), SettingsView::general);
    // Under the empty bundle the title is the general tab's key, so the window title follows the
    // current tab's name.
    EXPECT_EQ(view->windowTitle(), "settings.tab.general");
}

TEST_F(SettingsViewTest, ReopensOnTheTabLastShownAlsoAfterARestart)
{
    auto view = open();
    clickTab(*view, SettingsView::keybindings);
    EXPECT_EQ(selectedTab.selectedTab(), SettingsView::keybindings);
    // Destroying the view and opening another over the same selectedTab checks that the choice
    // outlives the window.
    view.reset();
    EXPECT_EQ(open()->tabs().currentIndex(), SettingsView::keybindings);

    // sync() flushes the QSettings to the ini file, so a second QSettings over the same file
    // stands for a restart. The view built from it is never shown, since only its current index is
    // checked.
    defaults.sync();
    QSettings restarted(defaultsFolder.path("defaults.ini"), QSettings::IniFormat);
    SettingsTabStore restartedTab(restarted);
    SettingsView again(
        {store, updater, tagStore, terminals, lang, coordinator, restartedTab, colorPanel});
    EXPECT_EQ(again.tabs().currentIndex(), SettingsView::keybindings);
}

TEST_F(SettingsViewTest, AWriteBeforeOpeningOrWhileOpenChoosesTheTab)
{
    selectedTab.setSelectedTab(SettingsView::search);  // the file search's settings button
    auto view = open();
    EXPECT_EQ(view->tabs().currentIndex(), SettingsView::search);
    // A write while the view is open switches its tab at once, with no wait between the write and
    // the check.
    selectedTab.setSelectedTab(SettingsView::privacy);
    EXPECT_EQ(view->tabs().currentIndex(), SettingsView::privacy);
}

TEST_F(SettingsViewTest, AStoredValueOfNoTabIsLeftAsItIs)
{
    // 42 names no tab, so the view falls back to General, and the test expects the stored value to
    // stay untouched rather than be replaced.
    defaults.setValue("settings.selectedTab", 42);
    auto view = open();
    EXPECT_EQ(view->tabs().currentIndex(), SettingsView::general);
    EXPECT_EQ(defaults.value("settings.selectedTab").toInt(), 42);
}

TEST_F(SettingsViewTest, TheWindowTakesTheSizeOfEachTab)
{
    auto view = open();
    QMap<int, QSize> sizes;
    for (const int tab : {SettingsView::general, SettingsView::mark, SettingsView::tags,
                          SettingsView::keybindings, SettingsView::privacy}) {
        clickTab(*view, tab);
        QWidget *page = view->tab(SettingsView::Tab(tab));
        // Only the General page follows its size hint. The others have fixed sizes, so for them
        // being visible is enough.
        const bool fixed = tab != SettingsView::general;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return page->isVisible() && (fixed || page->height() == page->sizeHint().height());
            },
            2000))
            << tab << " " << page->size().height() << " " << page->sizeHint().height();
        sizes[tab] = page->size();
        // The window is as wide as the tab, or as its row of tab titles.
        EXPECT_EQ(view->width(), std::max(page->width(), view->tabs().tabBar()->sizeHint().width()))
            << tab;
        // Equal minimum and maximum sizes mean the window is fixed at each tab's size and cannot
        // be resized by hand.
        EXPECT_EQ(view->minimumSize(), view->maximumSize());
    }
    // Mark and privacy share 420x300, and keybindings is the largest of the fixed pages.
    EXPECT_EQ(sizes[SettingsView::mark], QSize(420, 300));
    EXPECT_EQ(sizes[SettingsView::tags], QSize(460, 360));
    EXPECT_EQ(sizes[SettingsView::keybindings], QSize(520, 460));
    EXPECT_EQ(sizes[SettingsView::privacy], QSize(420, 300));
    EXPECT_LT(sizes[SettingsView::privacy].height(), sizes[SettingsView::keybindings].height());
    // The general tab is as high as its form, and at least as wide as the
    // narrowest.
    EXPECT_LT(sizes[SettingsView::general].height(), 300);
    EXPECT_GE(sizes[SettingsView::general].width(), 420);
}

TEST_F(SettingsViewTest, ATabThatGrowsWhileShownGrowsTheWindow)
{
    auto view = open();
    QWidget *page = view->tab(SettingsView::general);
    // True when the page is at least as large as it asks to be, in both directions.
    const auto fits = [&] {
        const QSize needed = page->sizeHint();
        return page->width() >= needed.width() && page->height() >= needed.height();
    };
    ASSERT_TRUE(fits());
    const QSize before = page->sizeHint();
    // Japanese texts are set in a taller font.
    lang.setBundle(LanguageEnvironment::bundleForLanguage(AppLanguage::ja));
    // Waits first for the new bundle to change the page's size hint, so the next wait checks a
    // real growth rather than the old size.
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->sizeHint() != before; }, 2000));
    EXPECT_TRUE(QTest::qWaitFor(fits, 2000))
        << page->size().height() << " < " << page->sizeHint().height();
}

TEST_F(SettingsViewTest, ALanguageSwitchRelabelsEveryTabWhileOpen)
{
    auto view = open();
    // The relabelling is synchronous: the texts are checked straight after setBundle, with no
    // waiting.
    lang.setBundle(LanguageEnvironment::bundleForLanguage(AppLanguage::ja));
    EXPECT_EQ(view->tabs().tabText(SettingsView::general), QString::fromUtf8("一般"));
    EXPECT_EQ(view->tabs().tabText(SettingsView::keybindings), QString::fromUtf8("キー割り当て"));
    EXPECT_EQ(view->windowTitle(), QString::fromUtf8("一般"));
    // Switching back to English gives English titles, so the labels are redone on every switch,
    // not only the first.
    lang.setBundle(LanguageEnvironment::bundleForLanguage(AppLanguage::en));
    EXPECT_EQ(view->tabs().tabText(SettingsView::privacy), "Privacy");
}

// --- General tab ------------------------------------------------------------

TEST_F(SettingsViewTest, LanguageChoiceIsSavedAndTheSystemEntryRemovesIt)
{
    auto view = open();
    // The first combo box of the General tab is the language picker. With no language stored, it
    // shows the system entry.
    auto *picker = in<QComboBox>(*view, SettingsView::general);
    EXPECT_EQ(picker->currentText(), "settings.general.languageSystem");
    picker->setFocus();

    // Down from the system entry selects Japanese, so the entries run system first, then Japanese.
    // The choice reaches the store at once, and savedSettings moves the scheduler past the 500 ms
    // save delay before reading the file.
    QTest::keyClick(picker, Qt::Key_Down);
    EXPECT_EQ(store.settings().language, AppLanguage::ja);
    EXPECT_EQ(picker->currentText(), "settings.general.languageJapanese");
    EXPECT_EQ(savedSettings().value("language").toString(), "ja");

    // Up returns to the system entry, which sets the language to nullopt and drops the key from
    // the saved object instead of writing a value for it.
    QTest::keyClick(picker, Qt::Key_Up);
    EXPECT_EQ(store.settings().language, std::nullopt);
    EXPECT_FALSE(savedSettings().contains("language"));
}

TEST_F(SettingsViewTest, ThePickerShowsALanguageSetElsewhere)
{
    auto view = open();
    // A change made through the store while the view is open moves the picker with it.
    store.setLanguage(AppLanguage::en);
    EXPECT_EQ(in<QComboBox>(*view, SettingsView::general)->currentText(),
              "settings.general.languageEnglish");
}

TEST_F(SettingsViewTest, TheAutomaticCheckIsTheUpdatersAndCheckingNeedsAReleasePage)
{
    auto view = open();
    // The first checkbox is the automatic update check, read from the updater, which starts off
    // under the fixture's empty defaults.
    auto *automatic = in<QCheckBox>(*view, SettingsView::general);
    EXPECT_FALSE(automatic->isChecked());
    // The check-now button is expected to be disabled with this fixture's updater.
    EXPECT_FALSE(
        in<QPushButton>(*view, SettingsView::general, "settings.general.checkNow")->isEnabled());
    QTest::mouseClick(automatic, Qt::LeftButton);
    EXPECT_TRUE(updater.automaticallyChecksForUpdates());
    view.reset();
    // A freshly opened view shows the box checked, read back from the updater, so the value lives
    // there and not in the closed view.
    EXPECT_TRUE(in<QCheckBox>(*open(), SettingsView::general)->isChecked());
}

// --- Terminal tab -----------------------------------------------------------

TEST_F(SettingsViewTest, OnlyInstalledTerminalsAreOffered)
{
    // The fake reports two installed apps, and the stored terminal is not one of them.
    terminals.installed = {TerminalApp::iterm2, TerminalApp::ghostty};
    selectedTab.setSelectedTab(SettingsView::terminal);
    auto view = open();
    auto *picker = in<QComboBox>(*view, SettingsView::terminal);
    ASSERT_EQ(picker->count(), 2);
    EXPECT_EQ(picker->itemText(0), "terminal.app.iterm2");
    EXPECT_EQ(picker->itemText(1), "terminal.app.ghostty");
    // The stored WezTerm is not installed: no entry, no open-mode choice.
    EXPECT_EQ(picker->currentIndex(), -1);
    EXPECT_FALSE(showsText(*view, "settings.terminal.openMode"));
    EXPECT_FALSE(showsText(*view, "settings.terminal.tabNotSupported"));
}

TEST_F(SettingsViewTest, AnotherTerminalOpensWindowsAndWezTermComesBackInWindowMode)
{
    // The first installed app is the stored one and takes tabs, so with newTab stored the newTab
    // radio starts checked.
    terminals.installed = {TerminalApp::wezterm, TerminalApp::warp};
    store.setTerminalOpenMode(TerminalOpenMode::newTab);
    selectedTab.setSelectedTab(SettingsView::terminal);
    auto view = open();
    EXPECT_TRUE(
        in<QRadioButton>(*view, SettingsView::terminal, "terminal.openMode.newTab")->isChecked());

    auto *picker = in<QComboBox>(*view, SettingsView::terminal);
    picker->setFocus();
    // Down picks the second installed app. Choosing an app without tab support forces the mode to
    // newWindow and replaces the newTab choice with a notice.
    QTest::keyClick(picker, Qt::Key_Down);
    EXPECT_EQ(store.settings().terminalApp, TerminalApp::warp);
    EXPECT_EQ(store.settings().terminalOpenMode, TerminalOpenMode::newWindow);
    EXPECT_TRUE(showsText(*view, "settings.terminal.tabNotSupported"));
    EXPECT_FALSE(showsText(*view, "terminal.openMode.newTab"));

    // Back on the first app, the mode stays newWindow: the earlier newTab is not restored.
    QTest::keyClick(picker, Qt::Key_Up);
    EXPECT_TRUE(in<QRadioButton>(*view, SettingsView::terminal, "terminal.openMode.newWindow")
                    ->isChecked());
    auto *newTab = in<QRadioButton>(*view, SettingsView::terminal, "terminal.openMode.newTab");
    // Waits for the radio to be laid out at a real height, since it was hidden while the other app
    // was chosen.
    ASSERT_TRUE(QTest::qWaitFor([&] { return newTab->isVisible() && newTab->height() > 0; }, 2000));
    // On its indicator: a radio button answers clicks on itself, not on the
    // row's empty end.
    QTest::mouseClick(newTab, Qt::LeftButton, {}, QPoint(8, newTab->height() / 2));
    EXPECT_EQ(store.settings().terminalOpenMode, TerminalOpenMode::newTab);
    // One save after the delay holds both the app and the mode.
    const QJsonObject saved = savedSettings();
    EXPECT_EQ(saved.value("terminalApp").toString(), "wezterm");
    EXPECT_EQ(saved.value("terminalOpenMode").toString(), "newTab");

    QTest::mouseClick(in<QPushButton>(*view, SettingsView::terminal, "settings.terminal.test"),
                      Qt::LeftButton);
    // The test button opens the home folder with the stored app and mode. The fake records these
    // as folder, app and mode joined by spaces.
    EXPECT_EQ(terminals.opened, QStringList {QDir::homePath() + " wezterm newTab"});
}

TEST_F(SettingsViewTest, WithoutTerminalsTheTestTriesTheStoredOneAndShowsNothing)
{
    // No app is installed and opening throws, so the tab shows the no-app text and the hint in
    // place of the picker.
    terminals.failOpen = true;
    selectedTab.setSelectedTab(SettingsView::terminal);
    auto view = open();
    EXPECT_TRUE(showsText(*view, "settings.terminal.noApp"));
    EXPECT_TRUE(showsText(*view, "settings.terminal.hint"));
    EXPECT_FALSE(in<QComboBox>(*view, SettingsView::terminal)->isVisible());
    EXPECT_FALSE(showsText(*view, "settings.terminal.tabNotSupported"));
    // The test button still tries the stored app in newWindow. The fake records the call and then
    // throws, and the test runs on to check only the recorded call.
    QTest::mouseClick(in<QPushButton>(*view, SettingsView::terminal, "settings.terminal.test"),
                      Qt::LeftButton);
    EXPECT_EQ(terminals.opened, QStringList {QDir::homePath() + " wezterm newWindow"});
}

// --- Privacy tab ------------------------------------------------------------

TEST_F(SettingsViewTest, PrivacyStatusFollowsTheProbeBetweenShowings)
{
    coordinator.checkOnLaunch();  // denied, onboarding pending
    // Clearing the pending onboarding leaves the coordinator denied with nothing to present, so
    // only the status text is under test.
    coordinator.setPending(Presentation::none);
    selectedTab.setSelectedTab(SettingsView::privacy);
    auto view = open();
    EXPECT_TRUE(showsText(*view, "fda.status.denied"));

    // Leaving the tab and coming back probes again: the status then reads granted, while the
    // coordinator's phase stays denied and nothing new becomes pending.
    clickTab(*view, SettingsView::general);
    granted = true;
    clickTab(*view, SettingsView::privacy);
    EXPECT_TRUE(showsText(*view, "fda.status.granted"));
    EXPECT_FALSE(showsText(*view, "fda.status.denied"));
    EXPECT_EQ(coordinator.phase(), FullDiskAccessCoordinator::Phase::denied());
    EXPECT_EQ(coordinator.pending(), Presentation::none);

    granted = false;
    coordinator.probeNow();  // live, while shown
    // The label follows the live probe without the tab being left.
    EXPECT_TRUE(showsText(*view, "fda.status.denied"));
}

TEST_F(SettingsViewTest, PrivacyOffersTheExplanationAndNoSettingsPage)
{
    selectedTab.setSelectedTab(SettingsView::privacy);
    auto view = open();
    // There is no settings page on Linux that could grant anything.
    const QList<QPushButton *> buttons
        = view->tab(SettingsView::privacy)->findChildren<QPushButton *>();
    // The only button asks for the onboarding again. Clicking it makes onboarding the pending
    // presentation.
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_EQ(buttons.first()->text(), "fda.action.showPromptAgain");
    QTest::mouseClick(buttons.first(), Qt::LeftButton);
    EXPECT_EQ(coordinator.pending(), Presentation::onboarding);
}

TEST_F(SettingsViewTest, EveryTabTitleIsShownWholeInBothLanguages)
{
    // Each language gets a new view, opened after setBundle. The previous view is destroyed at the
    // end of its iteration.
    for (const AppLanguage language : {AppLanguage::en, AppLanguage::ja}) {
        lang.setBundle(LanguageEnvironment::bundleForLanguage(language));
        auto view = open();
        QTabBar *bar = view->tabs().tabBar();
        for (const int tab : {SettingsView::general, SettingsView::mark, SettingsView::privacy,
                              SettingsView::keybindings}) {
            clickTab(*view, tab);
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return view->tab(SettingsView::Tab(tab))->isVisible(); }, 2000));
            const QString where = QStringLiteral("%1 tab %2").arg(int(language)).arg(tab);
            // No scrolling: the bar is as wide as its titles need, with no
            // scroll buttons to step through them.
            EXPECT_GE(bar->width(), bar->sizeHint().width()) << where.toStdString();
            // A QTabBar's tool buttons are its scroll arrows, so none may be visible.
            for (const QToolButton *button : bar->findChildren<QToolButton *>())
                EXPECT_FALSE(button->isVisible()) << where.toStdString();
            for (int i = 0; i < bar->count(); ++i) {
                EXPECT_TRUE(bar->rect().contains(bar->tabRect(i)))
                    << where.toStdString() << " " << i;
                // Each title must fit its tab with room for an icon beside the text, measured in
                // the bar's own font.
                const int textWidth = bar->fontMetrics().horizontalAdvance(bar->tabText(i));
                EXPECT_GT(bar->tabRect(i).width(), textWidth + bar->iconSize().width())
                    << where.toStdString() << " " << i;
            }
        }
        // The pages keep their own sizes.
        EXPECT_EQ(view->tab(SettingsView::keybindings)->size(), QSize(520, 460));
        EXPECT_EQ(view->tab(SettingsView::privacy)->size(), QSize(420, 300));
    }
}

}  // namespace
