#pragma once

#include "app/AppEnvironment.h"

#include <QMainWindow>
#include <QPointer>

#include <optional>

class AppMenus;
class AppServices;
class AppShellView;
class ContentView;
class SettingsView;
class SheetPresenter;
class WindowShortcuts;

// The program's window. Until the start-up has built the state it shows a
// progress view; then the shell (tab sidebar, pane, panels, palette). The
// menu bar is there from the first moment: bookmarks, visit history and the
// settings act at once, the commands that need the state once the shell is
// shown. The bookmark, visit-history and file-search sheets open while their
// store's flag is set, so a flag set during the start-up opens its sheet as
// soon as the shell is shown. The window shows one sheet at a time: a sheet
// or the palette asked for while another sheet is open closes that one
// first, so what was asked for last is in front with the keyboard. The
// settings window is one window at most, opened by Ctrl+, and by the file
// search's settings button; it is a window of its own, which the browser
// window's sheets do not block.
//
// The Quit item asks for the quit sequence (quitRequested); without a
// listener it ends the event loop. GUI thread only; everything handed in
// outlives the window.
class MainWindow final : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(const AppEnvironment &environment, QWidget *parent = nullptr);
    // The window over the program's services, with the shell shown at once
    // when their start-up has run; the Quit item runs their quit sequence.
    explicit MainWindow(AppServices &services);
    ~MainWindow() override;

    // Replaces the progress view by the shell; only the first call counts.
    void showShell(const StartedState &started);

    AppShellView *shell() const { return m_shell; }
    AppMenus &menus() const { return *m_menus; }
    // The settings window while it is open.
    SettingsView *settingsWindow() const;
    void openSettings();

    SheetPresenter *bookmarkSheet() const { return m_bookmarkSheet; }
    SheetPresenter *visitHistorySheet() const { return m_visitHistorySheet; }
    SheetPresenter *fileSearchSheet() const { return m_fileSearchSheet; }

Q_SIGNALS:
    void quitRequested();

private:
    void attachToPane(ContentView &pane);
    void focusTable();
    void presentSheets();
    // Follows a sheet's flag: before it opens, every other sheet and the
    // palette close.
    void followSheetFlag(SheetPresenter *presenter, bool presented);
    // Closes the window's open sheets and dialogs; whether there were any.
    bool closeSheets();
    void paletteShown();
    void requestQuit();

    const AppEnvironment &m_environment;
    std::optional<StartedState> m_started;
    AppMenus *m_menus;
    WindowShortcuts *m_windowShortcuts = nullptr;
    AppShellView *m_shell = nullptr;
    SheetPresenter *m_bookmarkSheet = nullptr;
    SheetPresenter *m_visitHistorySheet = nullptr;
    SheetPresenter *m_fileSearchSheet = nullptr;
    QPointer<SettingsView> m_settings;
};
