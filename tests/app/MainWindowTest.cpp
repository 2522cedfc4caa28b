// The window over the started state: the menus, the sheets bound to their
// stores' flags, the settings window and the window's minimum size.

#include "ShellFixture.h"

#include "app/AppMenus.h"
#include "app/MainWindow.h"
#include "model/basics/DateText.h"
#include "platform/preview/PreviewWindow.h"
#include "platform/watching/VolumeEvents.h"
#include "search/store/FileSearchStore.h"
#include "search/store/FileSearchStoreWiring.h"
#include "search/store/SearchFlow.h"
#include "services/watching/FreshnessWatching.h"
#include "state/palette/CommandPaletteStore.h"
#include "support/OneRootScope.h"
#include "support/StoreTeardown.h"
#include "support/TestTime.h"
#include "views/SettingsFixture.h"
#include "views/browser/AddressBarView.h"
#include "views/browser/ContentView.h"
#include "views/browser/FileTableModel.h"
#include "views/browser/FileTableView.h"
#include "views/browser/PaneToasts.h"
#include "views/common/SegmentedPicker.h"
#include "views/common/SizeText.h"
#include "views/common/Toast.h"
#include "views/popovers/CommandPalettePresenter.h"
#include "views/popovers/CommandPaletteView.h"
#include "views/popovers/PopoverFixture.h"
#include "views/settings/ReorderableRowList.h"
#include "views/settings/SearchSettingsView.h"
#include "views/settings/SettingsView.h"
#include "views/sheets/ConflictResolutionSheet.h"
#include "views/sheets/SheetPresenter.h"
#include "views/shell/SidebarTabView.h"

#include <QAction>
#include <QComboBox>
#include <QCoroTask>
#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabWidget>
#include <QToolButton>

namespace {

// Tests of MainWindow built over ShellTest's started state. start() builds the window with the
// fixture's environment or a test's own, and trigger() fires a menu action by its key. This lets a
// test reach a command without routing keys through the window.
class MainWindowTest : public ShellTest {
public:
    // The window is reset in TearDown, so it is destroyed before any member of the fixture,
    // including those a subclass adds.
    std::unique_ptr<MainWindow> window;
    // The file search of the started state; none unless a test makes one.
    FileSearchStore *fileSearch = nullptr;

    // The order alpha, beta matters. tab(1) is "beta", which is what the menu entry
    // "app.menu.tab.2" selects and what the window title then reads.
    void SetUp() override { makeTabs({QStringLiteral("alpha"), QStringLiteral("beta")}); }
    void TearDown() override { window.reset(); }

    // The window over the started state, in `env` (the fixture's by default).
    void start(const AppEnvironment *env = nullptr)
    {
        // fileSearch is handed over as it stands at this call. A subclass that wants a file search
        // must set it before start() runs, as FileSearchWindowKeys does before calling the base
        // SetUp.
        window = std::make_unique<MainWindow>(env ? *env : environment,
                                              StartedState {*state, *palette, fileSearch});
    }
    // The action is fired as a menu selection would fire it: no key, focus or active window takes
    // part.
    void trigger(const char *key) { window->menus().action(QLatin1String(key))->trigger(); }
    // Both a null presenter and a presenter without a sheet read as "no sheet open". The tests can
    // then compare against nullptr either way.
    QDialog *openSheet(SheetPresenter *presenter) const
    {
        return presenter ? presenter->sheet() : nullptr;
    }
};

// The bookmarks flag is set before start(), so the window must open the sheet while it is built.
// Triggering the menu entry turns the flag off, and the sheet goes only after that, so the test
// waits for it. The history sheet stays closed until its own entry is triggered.
TEST_F(MainWindowTest, ABookmarkSheetAskedForDuringStartUpOpensWithTheWindow)
{
    bookmarks.setShowPopover(true);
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

// Menu tab numbers count from 1, so "tab.2" makes tab(1) active. A new tab becomes the active one
// at index 2. Closing it brings the count back to two.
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

// A second Settings trigger must return the same window and not make another. Closing destroys the
// window, which the QPointer shows by going null. After that the window's accessor returns null
// too.
TEST_F(MainWindowTest, SettingsOpenOneWindow)
{
    start();
    trigger("app.menu.settings");
    const QPointer<SettingsView> first = window->settingsWindow();
    ASSERT_FALSE(first.isNull());
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(first->isWindow());
    trigger("app.menu.settings");
    EXPECT_EQ(window->settingsWindow(), first.data());
    first->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return first.isNull(); }, 5000));
    EXPECT_EQ(window->settingsWindow(), nullptr);
}

// There are 18 patterns, and the click on the tab's first push button adds one, so 19 rows. The
// new row is index 18: its line edit gets the keyboard, and the list settles with that row in
// view.
TEST_F(MainWindowTest, AddPatternShowsTheNewRowInTheSettingsWindow)
{
    AppSettings many = settings.settings();
    many.noiseExclusions.clear();
    for (int i = 0; i < 18; ++i)
        many.noiseExclusions << QStringLiteral("pattern%1").arg(i);
    settings.setSettings(many);
    settingsTabs.setSelectedTab(SettingsView::search);
    start();
    window->openSettings();
    SettingsView *settingsWindow = window->settingsWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(settingsWindow));
    auto *tab = static_cast<SearchSettingsView *>(settingsWindow->tab(SettingsView::search));
    QTest::mouseClick(tab->findChild<QPushButton *>(), Qt::LeftButton);
    ASSERT_EQ(tab->rows().rowCount(), 19);
    EXPECT_EQ(QApplication::focusWidget(), tab->rows().row(18)->findChild<QLineEdit *>());
    EXPECT_TRUE(settlesInView(tab->rows(), 18));
}

// With the help panel shown, the minimum width reaches at least 981. Hiding the panel brings it
// under 981, but never under 720 wide or 480 tall. Both changes are waited for because the size
// hint follows the layout's next pass.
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

// The header's length equal to its viewport's width means the columns fill the table exactly. The
// test waits for that before checking that no scroll bar shows. It then checks that the date, size
// and kind columns are all visible, each narrower than name.
TEST_F(MainWindowTest, AtTheDefaultSizeWithHelpEveryColumnFitsAndNameIsWidest)
{
    state->setHelpPanelVisible(true);  // as at the first start
    start();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    FileTableView *table = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        table = window->findChild<FileTableView *>();
        return table && table->isVisible();
    }));
    QHeaderView *header = table->horizontalHeader();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return header->length() == header->viewport()->width(); }, 5000));
    EXPECT_FALSE(table->horizontalScrollBar()->isVisible());
    const int name = header->sectionSize(*FileTableModel::columnOf(QStringLiteral("name")));
    for (const QString &id :
         {QStringLiteral("dateModified"), QStringLiteral("size"), QStringLiteral("kind")}) {
        const int logical = *FileTableModel::columnOf(id);
        EXPECT_FALSE(header->isSectionHidden(logical));
        EXPECT_GT(name, header->sectionSize(logical)) << id.toStdString();
    }
}

// The quit entry only emits quitRequested, once per trigger. The test counts the signal and
// nothing quits.
TEST_F(MainWindowTest, QuitAsksTheQuitSequence)
{
    start();
    QSignalSpy quits(window.get(), &MainWindow::quitRequested);
    trigger("app.menu.quit");
    EXPECT_EQ(quits.count(), 1);
}

// --- Keys where the user is ------------------------------------------------------

// The window over the tree's root (three files) and "beta", with a real
// preview window, shown and active with the table focused. Quit is
// counted, never run.
class WindowKeysFixture : public MainWindowTest {
public:
    using AppStateTest::visits;
    // The preview's size and date texts come from the same formatters the fixture's tests use,
    // with the fixture's language for sizes.
    PreviewWindow preview {{[this](qint64 bytes) { return sizeText(language, bytes); },
                            [](const QDateTime &modified) { return dateText(modified); }}};
    // The fixture's environment with the preview window.
    std::optional<AppEnvironment> withPreview;
    // Counts quitRequested emissions through the connection made in SetUp. The rows expecting Quit
    // wait for exactly one.
    int quits = 0;

    void SetUp() override
    {
        // The root tab comes first, so the table lists the root. The "beta" tab is the second one,
        // which Ctrl+2 selects.
        makeTabs({QString(), QStringLiteral("beta")});
        // A bookmark: its sheet shows the list with its filter field.
        bookmarks.add(path(QStringLiteral("beta")));
        // withPreview is a copy of the fixture's environment with only the preview panel swapped
        // in. It must outlive the window.
        withPreview.emplace(environment);
        withPreview->previewPanel = &preview;
        start(&*withPreview);
        // The window is the connection's context, so the counter stops with the window.
        QObject::connect(window.get(), &MainWindow::quitRequested, [this] { ++quits; });
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        ASSERT_TRUE(QTest::qWaitFor([this] { return table().hasFocus(); }, 5000));
        // Five rows means the root's listing has arrived. Tests that move the cursor from "alpha"
        // need it there.
        ASSERT_TRUE(QTest::qWaitFor([this] { return model().rowCount() == 5; }, 5000));
    }
    void TearDown() override
    {
        // A context menu or combo list left open by a row is closed before the window it belongs
        // to goes.
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
        // withPreview and preview are members of this class and are destroyed before the base's
        // window member. So the window is reset here, while they still exist.
        window.reset();
    }

    FileTableView &table() const { return window->shell()->pane()->fileTable(); }
    FileTableModel &model() const { return table().fileModel(); }

    // Waits until `window` has the keyboard: a widget of it, or the window
    // itself when it holds no widgets (the preview).
    static bool hasFocus(const QWindow *focused)
    {
        // The preview holds no widgets, so this overload compares QGuiApplication's focus window
        // with the QWindow itself.
        return QTest::qWaitFor([focused] { return QGuiApplication::focusWindow() == focused; },
                               5000);
    }
    static bool hasFocus(QWidget *widget)
    {
        // A null widget fails at once without waiting. This happens, for example, when a sheet()
        // getter returns null because the sheet never opened.
        const bool active
            = widget
            && QTest::qWaitFor(
                  [widget] { return QApplication::activeWindow() == widget->window(); }, 5000);
        // Logs what held activation instead, including any modal widget, so a failed row shows who
        // took the window.
        if (!active)
            qWarning() << "active:" << QApplication::activeWindow() << "wanted:" << widget
                       << "modal:" << QApplication::activeModalWidget();
        return active;
    }

    // What the user presses, where the keyboard is. A window without a focus widget (a sheet
    // showing its empty state) takes the key itself; the preview is a window without widgets.
    static void press(QKeyCombination key)
    {
        // The key goes to the first of these that exists: the focus widget, else the active
        // window, else the focused QWindow. This order is the path a real key takes when a window
        // has no focus widget.
        if (QWidget *focus = QApplication::focusWidget())
            QTest::keyClick(focus, key.key(), key.keyboardModifiers());
        else if (QWidget *window = QApplication::activeWindow())
            QTest::keyClick(window, key.key(), key.keyboardModifiers());
        else
            QTest::keyClick(QGuiApplication::focusWindow(), key.key(), key.keyboardModifiers());
    }
};

// One row of the WindowKeys table: where the keyboard is put, the single key pressed there, and
// what must follow.
struct WindowKeyCase {
    const char *label;
    // Puts the keyboard where the row presses; false when it could not.
    std::function<bool(WindowKeysFixture &)> focus;
    QKeyCombination key;
    // The effect, waited for.
    std::function<bool(WindowKeysFixture &)> effect;
};

// gtest prints the row's label for a failing parameter instead of the struct's bytes.
void PrintTo(const WindowKeyCase &c, std::ostream *out)
{
    *out << c.label;
}

class WindowKeys
    : public WindowKeysFixture
    , public testing::WithParamInterface<WindowKeyCase> { };

// The focus step must succeed before the key is pressed. The effect is polled for up to 5000 ms,
// because most effects arrive through queued events.
TEST_P(WindowKeys, ReachTheCommandOfTheWindowWithTheFocus)
{
    const WindowKeyCase &c = GetParam();
    ASSERT_TRUE(c.focus(*this));
    press(c.key);
    EXPECT_TRUE(QTest::qWaitFor([&] { return c.effect(*this); }, 5000));
}

// The bookmarks' filter field has the keyboard: a QLineEdit, which claims
// Ctrl+K for itself.
bool bookmarkSheetFocused(WindowKeysFixture &t)
{
    // Waits both for the sheet's window to become active and for a QLineEdit to hold focus. Only
    // then do the Ctrl+K and Ctrl+Q rows test a key that a field could claim.
    t.bookmarks.setShowPopover(true);
    return WindowKeysFixture::hasFocus(t.window->bookmarkSheet()->sheet())
        && QTest::qWaitFor(
               [] { return qobject_cast<QLineEdit *>(QApplication::focusWidget()) != nullptr; },
               5000);
}

bool visitSheetFocused(WindowKeysFixture &t)
{
    t.visits.setShowPopover(true);
    return WindowKeysFixture::hasFocus(t.window->visitHistorySheet()->sheet());
}

bool settingsFocused(WindowKeysFixture &t)
{
    // openSettings shows the window, and hasFocus waits until it is the active one.
    t.window->openSettings();
    return WindowKeysFixture::hasFocus(t.window->settingsWindow());
}

// Settings gone, the browser's tabs as they were, and the next key reaches
// the table: where no window manager hands the activation on, the closed
// window's would go nowhere.
bool settingsClosedAndTheTableHasTheKeyboard(WindowKeysFixture &t)
{
    // Two tabs means Ctrl+W or Escape closed Settings only, not a browser tab. The window must
    // also be active again with the table focused.
    return !t.window->settingsWindow() && t.state->tabCount() == 2
        && QApplication::activeWindow() == t.window.get() && t.table().hasFocus();
}

bool tableFocused(WindowKeysFixture &t)
{
    return t.table().hasFocus();
}

// The cursor on a.txt, its preview up and holding the keyboard.
bool previewFocused(WindowKeysFixture &t)
{
    // The cursor goes on a.txt, and 'l' on the table opens its preview. Success is the preview's
    // own QWindow holding the keyboard.
    t.navigator().view().select(t.path(QStringLiteral("a.txt")));
    QTest::keyClick(QApplication::focusWidget(), 'l');
    return WindowKeysFixture::hasFocus(t.preview.window());
}

bool previewClosedWithoutMarks(WindowKeysFixture &t)
{
    // The preview must be closed both as a window and in the pane's state. No item may be marked,
    // because Space is among the closing keys.
    return !t.preview.isVisible() && !t.window->shell()->pane()->isPreviewOpen()
        && t.navigator().view().markedItemIDs().isEmpty();
}

bool alertFocused(WindowKeysFixture &t)
{
    // open() shows the alert window-modal over the browser without blocking. WA_DeleteOnClose
    // removes it once Escape closes it.
    auto *alert = new QMessageBox(QMessageBox::Warning, QStringLiteral("refused"),
                                  QStringLiteral("refused"), QMessageBox::Ok, t.window.get());
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->open();
    return WindowKeysFixture::hasFocus(alert);
}

bool conflictSheetFocused(WindowKeysFixture &t)
{
    // A conflict sheet for a.txt into "beta", with a.txt as the conflicting name and a choice
    // callback that does nothing. The object name lets the row's effect find it among the window's
    // children.
    auto *sheet = new ConflictResolutionSheet(
        {t.path(QStringLiteral("a.txt"))}, QStringLiteral("beta"), {QStringLiteral("a.txt")},
        [](auto &&...) {}, t.language, t.window.get());
    sheet->setObjectName(QStringLiteral("conflicts"));
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
    return WindowKeysFixture::hasFocus(sheet);
}

bool aMenuPopsUp(WindowKeysFixture &)
{
    // Any QMenu as the active popup counts, so the context menu and the menu bar's menus are not
    // told apart here.
    return qobject_cast<QMenu *>(QApplication::activePopupWidget()) != nullptr;
}

// Each row is named by its label in the test's name.
INSTANTIATE_TEST_SUITE_P(
    EightRows, WindowKeys,
    testing::Values(
        // 1: a toggle closes its own sheet.
        WindowKeyCase {"ctrlBOnTheBookmarksClosesThem", bookmarkSheetFocused, Qt::CTRL | Qt::Key_B,
                       [](WindowKeysFixture &t) {
                           // Both the store's flag and the sheet itself must be gone. The flag
                           // alone could be off while the dialog still shows.
                           return !t.bookmarks.showPopover() && !t.window->bookmarkSheet()->sheet();
                       }},
        WindowKeyCase {"ctrlYOnTheHistoryClosesIt", visitSheetFocused, Qt::CTRL | Qt::Key_Y,
                       [](WindowKeysFixture &t) {
                           return !t.visits.showPopover()
                               && !t.window->visitHistorySheet()->sheet();
                       }},
        // 2: the browser's commands and Quit from a sheet.
        WindowKeyCase {"ctrlTFromASheetOpensATab", bookmarkSheetFocused, Qt::CTRL | Qt::Key_T,
                       [](WindowKeysFixture &t) { return t.state->tabCount() == 3; }},
        WindowKeyCase {"ctrl2FromASheetSelectsTheTab", visitSheetFocused, Qt::CTRL | Qt::Key_2,
                       [](WindowKeysFixture &t) { return t.state->activeTabIndex() == 1; }},
        WindowKeyCase {"ctrlKFromASheetsFieldPresentsThePalette", bookmarkSheetFocused,
                       Qt::CTRL | Qt::Key_K,
                       [](WindowKeysFixture &t) { return t.palette->isPresented(); }},
        WindowKeyCase {"ctrlQFromASheetQuits", bookmarkSheetFocused, Qt::CTRL | Qt::Key_Q,
                       [](WindowKeysFixture &t) { return t.quits == 1; }},
        // 3: Settings closes itself and leaves the browser alone.
        WindowKeyCase {"ctrlWInSettingsClosesSettingsOnly", settingsFocused, Qt::CTRL | Qt::Key_W,
                       settingsClosedAndTheTableHasTheKeyboard},
        WindowKeyCase {"escapeInSettingsClosesSettings", settingsFocused,
                       QKeyCombination(Qt::Key_Escape), settingsClosedAndTheTableHasTheKeyboard},
        WindowKeyCase {"ctrlTInSettingsOpensNoTab", settingsFocused, Qt::CTRL | Qt::Key_T,
                       [](WindowKeysFixture &t) {
                           // qWait(0) runs pending events, so a tab that Ctrl+T would open wrongly
                           // has had its chance before the count is read. Settings must also still
                           // be open.
                           QTest::qWait(0);
                           return t.state->tabCount() == 2 && t.window->settingsWindow();
                       }},
        WindowKeyCase {"ctrlQFromSettingsQuits", settingsFocused, Qt::CTRL | Qt::Key_Q,
                       [](WindowKeysFixture &t) { return t.quits == 1; }},
        // 4: the preview closes on its keys and marks nothing.
        WindowKeyCase {"spaceClosesThePreview", previewFocused, QKeyCombination(Qt::Key_Space),
                       previewClosedWithoutMarks},
        WindowKeyCase {"escapeClosesThePreview", previewFocused, QKeyCombination(Qt::Key_Escape),
                       previewClosedWithoutMarks},
        WindowKeyCase {"lClosesThePreview", previewFocused, QKeyCombination(Qt::Key_L),
                       previewClosedWithoutMarks},
        // 5: the desktop's keys.
        WindowKeyCase {"shiftF10OpensTheContextMenu", tableFocused, Qt::SHIFT | Qt::Key_F10,
                       aMenuPopsUp},
        WindowKeyCase {"menuKeyOpensTheContextMenu", tableFocused, QKeyCombination(Qt::Key_Menu),
                       aMenuPopsUp},
        WindowKeyCase {
            "f10OpensTheMenuBar", tableFocused, QKeyCombination(Qt::Key_F10),
            [](WindowKeysFixture &t) { return t.window->menuBar()->activeAction() != nullptr; }},
        // 7: the conflict sheet's first choice has the keyboard.
        WindowKeyCase {"rightOnAConflictSheetStepsTheFirstChoice", conflictSheetFocused,
                       QKeyCombination(Qt::Key_Right),
                       [](WindowKeysFixture &t) {
                           // Found by the object name given in conflictSheetFocused. A missing
                           // sheet or picker makes the effect false, so the wait simply runs out.
                           auto *sheet
                               = t.window->findChild<QDialog *>(QStringLiteral("conflicts"));
                           auto *choice = sheet ? sheet->findChild<SegmentedPicker *>() : nullptr;
                           // Right must leave the picker with the keyboard, showing a choice other
                           // than skip.
                           return choice && choice->hasFocus()
                               && choice->currentIndex()
                               != int(ConflictResolutionSheet::Choice::skip);
                       }},
        // 8: the table has the keyboard again after an alert.
        WindowKeyCase {
            "anAlertClosedGivesTheTableTheKeyboard", alertFocused, QKeyCombination(Qt::Key_Escape),
            [](WindowKeysFixture &t) {
                // The effect compares the window's focus widget, not the application's. The table
                // must be the widget the browser window gives the keyboard back to.
                return !QApplication::activeModalWidget() && t.window->focusWidget() == &t.table();
            }}),
    [](const auto &info) { return std::string(info.param.label); });

// --- Windows that do not block each other ---------------------------------------
//
// Keys and clicks here go the way the display server sends them: to a
// window, which drops them while a modal window blocks it.

void pressIn(QWidget *window, QKeyCombination key)
{
    // The key goes to the top-level's QWindow, the way the display server delivers it. Qt then
    // drops it if a modal window blocks that window.
    QTest::keyClick(window->window()->windowHandle(), key.key(), key.keyboardModifiers());
}

// Where the display server sends a key: the window with the keyboard (a
// menu while one is open), else the browser window.
void pressInFocusWindow(QWidget &browser, QKeyCombination key)
{
    // A key sent to the browser's handle while a menu is open would miss the menu, so the focused
    // window goes first. qWait(0) lets the key's queued results land before the next key.
    QWindow *focused = QGuiApplication::focusWindow();
    QTest::keyClick(focused ? focused : browser.windowHandle(), key.key(), key.keyboardModifiers());
    QTest::qWait(0);
}

QWidget *activated(QWidget *window)
{
    // Returns null when activation never arrives, so ASSERT_TRUE can test the result directly.
    window->activateWindow();
    return WindowKeysFixture::hasFocus(window) ? window : nullptr;
}

// Ctrl+Comma from the bookmarks sheet opens Settings. Settings must then take keys (Ctrl+Tab
// changes its tab) although the sheet is still up, which shows the sheet blocks only its own
// window. Escape then closes Settings.
TEST_F(WindowKeysFixture, SettingsTakeKeysWhileABrowserSheetIsOpen)
{
    ASSERT_TRUE(bookmarkSheetFocused(*this));
    QDialog *sheet = window->bookmarkSheet()->sheet();
    pressIn(sheet, Qt::CTRL | Qt::Key_Comma);
    SettingsView *settings = window->settingsWindow();
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(activated(settings));
    const int before = settings->tabs().currentIndex();
    pressIn(settings, Qt::CTRL | Qt::Key_Tab);
    EXPECT_TRUE(QTest::qWaitFor([&] { return settings->tabs().currentIndex() != before; }, 5000));
    // The sheet is still up, over its own window only.
    EXPECT_EQ(window->bookmarkSheet()->sheet(), sheet);
    pressIn(settings, QKeyCombination(Qt::Key_Escape));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->settingsWindow(); }, 5000));
}

// A picker of the settings window, on its tab.
struct SettingsPicker {
    const char *label;
    SettingsView::Tab tab;
};

void PrintTo(const SettingsPicker &picker, std::ostream *out)
{
    *out << picker.label;
}

// The settings window on the picker's tab, the picker holding the keyboard.
class SettingsPickerKeys
    : public WindowKeysFixture
    , public testing::WithParamInterface<SettingsPicker> {
public:
    // Set in SetUp: the Settings window open on the row's tab, and the first QComboBox found on
    // that tab.
    SettingsView *settingsWindow = nullptr;
    QComboBox *picker = nullptr;

    void SetUp() override
    {
        // Two installed terminals give the terminal picker entries. They are set before the base
        // SetUp, because the window and its settings are built there.
        terminal.installed = {TerminalApp::wezterm, TerminalApp::ghostty};
        WindowKeysFixture::SetUp();
        // The tab is chosen in the store before Settings opens, so the window opens on it.
        settingsTabs.setSelectedTab(GetParam().tab);
        window->openSettings();
        settingsWindow = window->settingsWindow();
        ASSERT_TRUE(hasFocus(settingsWindow));
        picker = settingsWindow->tab(GetParam().tab)->findChild<QComboBox *>();
        ASSERT_NE(picker, nullptr);
        ASSERT_TRUE(picker->isVisible());
        picker->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return picker->hasFocus(); }, 5000));
    }
};

// Alt+Down opens the picker's list as a popup. The first Escape goes to the popup's window and
// must close only the list. The window pointer must still be the same, and Settings visible. The
// second Escape, with Settings active again, closes the window, and it is deleted.
TEST_P(SettingsPickerKeys, EscapeClosesTheOpenListThenTheWindow)
{
    const QPointer<SettingsView> settings = settingsWindow;
    pressIn(settingsWindow, Qt::ALT | Qt::Key_Down);
    QWidget *popup = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (popup = QApplication::activePopupWidget()); }, 5000));
    pressInFocusWindow(*window, QKeyCombination(Qt::Key_Escape));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !QApplication::activePopupWidget(); }, 5000));
    ASSERT_FALSE(settings.isNull());
    EXPECT_TRUE(settings->isVisible());
    EXPECT_EQ(window->settingsWindow(), settings.data());

    ASSERT_TRUE(hasFocus(settingsWindow));
    pressInFocusWindow(*window, QKeyCombination(Qt::Key_Escape));
    EXPECT_TRUE(QTest::qWaitFor([&] { return settings.isNull(); }, 5000));
}

// Ctrl+Tab moves to the next tab even from a combo box. The picker is focused again before going
// back, because the first switch shows another tab's widgets. Ctrl+Shift+Tab must then return to
// the tab shown at first.
TEST_P(SettingsPickerKeys, CtrlTabSwitchesTabsBothWays)
{
    const int shown = settingsWindow->tabs().currentIndex();
    pressIn(settingsWindow, Qt::CTRL | Qt::Key_Tab);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return settingsWindow->tabs().currentIndex() == shown + 1; }, 5000));
    picker->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return picker->hasFocus(); }, 5000));
    pressIn(settingsWindow, Qt::CTRL | Qt::SHIFT | Qt::Key_Tab);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return settingsWindow->tabs().currentIndex() == shown; }, 5000));
}

// One picker on the general tab (language) and one on the terminal tab.
INSTANTIATE_TEST_SUITE_P(EveryPicker, SettingsPickerKeys,
                         testing::Values(SettingsPicker {"language", SettingsView::general},
                                         SettingsPicker {"terminal", SettingsView::terminal}),
                         [](const auto &info) { return std::string(info.param.label); });

// One palette tag, applied to a.txt, so the tag's trash button asks first through a modal message
// box. While that alert waits, the browser must still be activatable and take Down and Ctrl+T. The
// alert must outlive all of this.
TEST_F(WindowKeysFixture, TheBrowserWindowTakesKeysWhileTheTagDeletionAlertIsUp)
{
    AppSettings withTags = settings.settings();
    withTags.tagPalette
        = {{QStringLiteral("RED"), QStringLiteral("Red"), QStringLiteral("#FF3B30")}};
    settings.setSettings(withTags);
    tags.setAll({{path(QStringLiteral("a.txt")), QStringLiteral("RED")}});
    settingsTabs.setSelectedTab(SettingsView::tags);
    window->openSettings();
    SettingsView *settingsWindow = window->settingsWindow();
    ASSERT_TRUE(hasFocus(settingsWindow));
    // The tag row's delete button, found by its object name.
    auto *trash = settingsWindow->tab(SettingsView::tags)->findChild<QToolButton *>("trash");
    ASSERT_NE(trash, nullptr);
    QTest::mouseClick(trash, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor(
        [] { return qobject_cast<QMessageBox *>(QApplication::activeModalWidget()); }, 5000));
    const QPointer<QWidget> alert = QApplication::activeModalWidget();

    ASSERT_TRUE(activated(window.get()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return table().hasFocus(); }, 5000));
    // The cursor starts on "alpha", so any change after Down shows that the key reached the table.
    navigator().view().select(path(QStringLiteral("alpha")));
    pressIn(window.get(), QKeyCombination(Qt::Key_Down));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return navigator().view().storedSelectedItemID() != path(QStringLiteral("alpha")); },
        5000));
    pressIn(window.get(), Qt::CTRL | Qt::Key_T);
    EXPECT_TRUE(QTest::qWaitFor([&] { return state->tabCount() == 3; }, 5000));
    // The alert still waits in the settings window.
    EXPECT_FALSE(alert.isNull());
    EXPECT_TRUE(alert && alert->isVisible());
}

// The window with a file search over the tree, its sheet open and its field
// holding the keyboard.
class FileSearchWindowKeys : public WindowKeysFixture {
public:
    // One test clock, passed as both time sources of the store. The search flow's debounce and
    // settle delays then move only when the test advances it.
    TestTime time;
    OneRootScope scope {tree.root()};
    VolumeEvents volumes;
    // The search index lives in the fixture's data folder, under its own file name.
    FileSearchStoreWiring wiring {dataFolder.path("search-index.sqlite")};
    std::unique_ptr<FileSearchStore> search;

    void SetUp() override
    {
        // The store is started to completion before the window exists. It is put in fileSearch
        // before the base SetUp, whose start() passes it to the window.
        search = wiring.makeStore(scope, volumes, nullptr, time, time);
        QCoro::waitFor(search->start());
        fileSearch = search.get();
        WindowKeysFixture::SetUp();
        // Showing the popover opens the search sheet. SetUp waits until its window is active and a
        // line edit has focus.
        search->setShowPopover(true);
        ASSERT_NE(window->fileSearchSheet(), nullptr);
        ASSERT_TRUE(hasFocus(window->fileSearchSheet()->sheet()));
        ASSERT_TRUE(QTest::qWaitFor(
            [] { return qobject_cast<QLineEdit *>(QApplication::focusWidget()) != nullptr; },
            5000));
    }
    void TearDown() override
    {
        // The base TearDown resets the window first, so no sheet still uses the store when it is
        // destroyed. The helper must report that its flows ended.
        WindowKeysFixture::TearDown();
        EXPECT_TRUE(destroyStoreAndLetFlowsEnd(search));
    }

    // The window's sheets on screen.
    int openSheets() const
    {
        // Counts the window's visible QDialog children, so one sheet replacing another shows as 1,
        // not 2.
        int open = 0;
        for (const QDialog *dialog : window->findChildren<QDialog *>()) {
            if (dialog->isVisible())
                ++open;
        }
        return open;
    }
};

// Ctrl+K from the search field must present the palette, close every sheet and turn the search's
// flag off. The palette's query field gets the keyboard, and a typed "t" becomes its query.
TEST_F(FileSearchWindowKeys, CtrlKLeavesThePaletteInFrontWithTheKeyboard)
{
    press(Qt::CTRL | Qt::Key_K);
    ASSERT_TRUE(QTest::qWaitFor([&] { return palette->isPresented(); }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return openSheets() == 0; }, 5000));
    EXPECT_FALSE(search->showPopover());
    CommandPaletteView *shown = window->shell()->palettePresenter().view();
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(hasFocus(shown->queryField()));
    EXPECT_EQ(QApplication::focusWidget(), shown->queryField());
    press(QKeyCombination(Qt::Key_T));
    EXPECT_TRUE(QTest::qWaitFor([&] { return palette->query() == QStringLiteral("t"); }, 5000));
}

// Ctrl+B from the search swaps sheets: the search's flag goes off, and exactly one sheet, the
// bookmarks, shows with its field focused. Ctrl+F swaps back the same way.
TEST_F(FileSearchWindowKeys, CtrlBLeavesOneSheetTheBookmarksInFront)
{
    press(Qt::CTRL | Qt::Key_B);
    ASSERT_TRUE(QTest::qWaitFor([&] { return bookmarks.showPopover(); }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !search->showPopover() && openSheets() == 1; }, 5000));
    EXPECT_EQ(window->fileSearchSheet()->sheet(), nullptr);
    QDialog *sheet = window->bookmarkSheet()->sheet();
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(hasFocus(sheet));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            QWidget *focus = QApplication::focusWidget();
            return qobject_cast<QLineEdit *>(focus) && focus->window() == sheet;
        },
        5000));
    // And back: Ctrl+F from the bookmarks leaves the file search alone.
    press(Qt::CTRL | Qt::Key_F);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return search->showPopover() && !bookmarks.showPopover() && openSheets() == 1; },
        5000));
    EXPECT_TRUE(hasFocus(window->fileSearchSheet()->sheet()));
}

// Ctrl+Return on a hit that no application opens closes the search and says
// why in the pane, in the words Return on that file in the table has.
TEST_F(FileSearchWindowKeys, CtrlReturnOnAFileNothingOpensSaysWhyInThePane)
{
    // Each poll advances the test clock by the debounce plus the settle delay. Without that, the
    // search never runs, because its timers read TestTime. It may take up to 20 seconds of real
    // time.
    opener.failure = FileOpenFailure::noApplication();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("b.md"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            time.advance(SearchFlow::debounce + SearchFlow::settleDelay);
            return !search->results().isEmpty();
        },
        20'000));
    // Ctrl+Return must close the search and hand b.md alone to the opener.
    press(Qt::CTRL | Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !search->showPopover(); }, 5000));
    EXPECT_EQ(opener.opened, QStringList {path(QStringLiteral("b.md"))});
    // Without a language bundle set, the notice shows the text's key, the same one Return in the
    // table produces.
    const Toast &notice = window->shell()->pane()->toasts().notice();
    EXPECT_TRUE(notice.isVisible());
    EXPECT_EQ(notice.text(), "content.open.noApplication");
}

// A road through the menu bar, pressed with the table focused.
struct MenuBarRoad {
    // A label for the test name and the keys pressed in order, each to the focused window.
    const char *label;
    std::vector<QKeyCombination> keys;
};

void PrintTo(const MenuBarRoad &road, std::ostream *out)
{
    *out << road.label;
}

class MenuBarRoads
    : public WindowKeysFixture
    , public testing::WithParamInterface<MenuBarRoad> { };

// Whatever the road through the menu bar, the table must hold the keyboard again with no menu bar
// action active. Down must then move the cursor off "alpha".
TEST_P(MenuBarRoads, GiveTheFocusBackWhereItWas)
{
    // The menus' titles carry their mnemonics only in the texts of a language.
    language.setBundle(LanguageEnvironment::bundleForLanguage(AppLanguage::en));
    // The cursor on "alpha" gives both the Down check and the context menu's row a known start.
    navigator().view().select(path(QStringLiteral("alpha")));
    // Each key goes through pressInFocusWindow, so Escape reaches an open menu's window rather
    // than the browser's.
    for (const QKeyCombination key : GetParam().keys) {
        pressInFocusWindow(*window, key);
    }
    ASSERT_TRUE(QTest::qWaitFor(
        [] { return !QApplication::activePopupWidget() && QApplication::activeWindow(); }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return table().hasFocus(); }, 5000))
        << "focus: " << QApplication::focusWidget();
    EXPECT_EQ(window->menuBar()->activeAction(), nullptr);
    pressIn(window.get(), QKeyCombination(Qt::Key_Down));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return navigator().view().storedSelectedItemID() != path(QStringLiteral("alpha")); },
        5000));

    // The context menu key opens at the cursor row, wherever the mouse is.
    QCursor::setPos(window->mapToGlobal(QPoint(window->width() - 5, window->height() - 5)));
    // The mouse sits in the window's bottom-right corner, so a menu opened at the mouse would land
    // far from the cursor's row.
    pressIn(window.get(), Qt::SHIFT | Qt::Key_F10);
    QMenu *menu = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())); }, 5000));
    // The cursor's row, mapped to global coordinates. The menu's x must be the row's left plus 8,
    // and its top at or above the row's top.
    const int row = *table().fileModel().rowOf(*navigator().view().storedSelectedItemID());
    const QPoint rowTop
        = table().viewport()->mapToGlobal(QPoint(0, table().rowViewportPosition(row)));
    // Only a screen too low for the menu lifts it.
    EXPECT_EQ(menu->pos().x(), rowTop.x() + 8);
    EXPECT_LE(menu->pos().y(), rowTop.y());
    menu->close();
}

// Three roads: two mnemonics in turn, F10 then a mnemonic, and F10 closed again. Each ends in
// Escapes that bring the menu bar back down.
INSTANTIATE_TEST_SUITE_P(
    Sequences, MenuBarRoads,
    testing::Values(MenuBarRoad {"mnemonicsOneAfterTheOther",
                                 {Qt::ALT | Qt::Key_V, QKeyCombination(Qt::Key_Escape),
                                  Qt::ALT | Qt::Key_F, QKeyCombination(Qt::Key_Escape),
                                  QKeyCombination(Qt::Key_Escape)}},
                    MenuBarRoad {"f10ThenAMnemonic",
                                 {QKeyCombination(Qt::Key_F10), QKeyCombination(Qt::Key_Escape),
                                  Qt::ALT | Qt::Key_V, QKeyCombination(Qt::Key_Escape),
                                  QKeyCombination(Qt::Key_Escape)}},
                    MenuBarRoad {"f10Closed",
                                 {QKeyCombination(Qt::Key_F10), QKeyCombination(Qt::Key_Escape),
                                  QKeyCombination(Qt::Key_Escape)}}),
    [](const auto &info) { return std::string(info.param.label); });

// S puts the keyboard in the filter field, and "txt" is typed there. Tab leaves the field. A
// second S must return to the field without adding an "s": the query, the field's text and the
// active search all stay "txt".
TEST_F(WindowKeysFixture, SAfterTabGivesTheFilterTheKeyboardAgain)
{
    AddressBarView &bar = window->shell()->pane()->addressBar();
    press(QKeyCombination(Qt::Key_S));
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar.filterField()->hasFocus(); }, 5000));
    QTest::keyClicks(bar.filterField(), QStringLiteral("txt"));
    press(QKeyCombination(Qt::Key_Tab));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !bar.filterField()->hasFocus(); }, 5000));
    press(QKeyCombination(Qt::Key_S));
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar.filterField()->hasFocus(); }, 5000));
    EXPECT_TRUE(navigator().isSearchActive());
    EXPECT_EQ(navigator().filterQuery(), QStringLiteral("txt"));
    EXPECT_EQ(bar.filterField()->text(), QStringLiteral("txt"));
}

}  // namespace
