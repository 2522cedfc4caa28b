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
// during the start-up opens its sheet with the window. The settings window
// is one window at most, opened by Ctrl+, and by the file search's settings
// button.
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
