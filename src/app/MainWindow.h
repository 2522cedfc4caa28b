#pragma once

#include "app/AppEnvironment.h"

#include <QMainWindow>
#include <QPointer>

class AppMenus;
class AppServices;
class AppShellView;
class ContentView;
class SettingsView;
class SheetPresenter;
class StartedApp;
class WindowShortcuts;

// The program's window over a started app: the menu bar and the shell (tab
// sidebar, pane, panels, palette). The bookmark, visit-history and
// file-search sheets open while their store's flag is set, so a flag set
// during the start-up opens its sheet with the window. The window shows one
// sheet at a time: a sheet or the palette asked for while another sheet is
// open closes that one first, so what was asked for last is in front with the
// keyboard. The settings window is one window at most, opened by Ctrl+, and by
// the file search's settings button; it is a window of its own, which the
// browser window's sheets do not block.
//
// The Quit item asks for the quit sequence (quitRequested); without a
// listener it ends the event loop. GUI thread only; everything handed in
// outlives the window.
class MainWindow final : public QMainWindow {
    Q_OBJECT
public:
    MainWindow(const AppEnvironment &environment, const StartedState &started,
               QWidget *parent = nullptr);
    // The window over the program's services and what their start-up built;
    // the Quit item runs their quit sequence.
    MainWindow(AppServices &services, const StartedApp &started);
    ~MainWindow() override;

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
    StartedState m_started;
    AppMenus *m_menus;
    WindowShortcuts *m_windowShortcuts = nullptr;
    AppShellView *m_shell = nullptr;
    SheetPresenter *m_bookmarkSheet = nullptr;
    SheetPresenter *m_visitHistorySheet = nullptr;
    SheetPresenter *m_fileSearchSheet = nullptr;
    QPointer<SettingsView> m_settings;
};
