#pragma once

#include <functional>
#include <memory>

class AlertPresenter;
class AppSettingsStore;
class AppState;
class ApplicationRegistry;
class Beeper;
class BookmarkStore;
class Clock;
class CommandPaletteStore;
class DestinationChooser;
class DirectoryWatcher;
class FileOpener;
class FileSearchStore;
class FinderHandoff;
class FullDiskAccessCoordinator;
class LanguageEnvironment;
class PreviewPanel;
class Scheduler;
class SessionStore;
class SettingsTabStore;
class SharedColorPanel;
class TagStore;
class TerminalService;
class ThumbnailLoading;
class Updater;
class ViewOptionsStore;
class VisitHistoryStore;

// The application's services and stores as the window sees them: what
// exists from the program's start, built once by the services that own it
// and handed down by reference. Everything named here outlives the window.
struct AppEnvironment {
    LanguageEnvironment &language;
    AppSettingsStore &appSettings;
    BookmarkStore &bookmarks;
    VisitHistoryStore &visitHistory;
    TagStore &tags;
    ViewOptionsStore &viewOptions;
    SessionStore &sessionStore;
    TerminalService &terminal;
    FullDiskAccessCoordinator &fullDiskAccess;
    Scheduler &scheduler;
    AlertPresenter &alerts;
    DirectoryWatcher &directories;
    FileOpener &fileOpener;
    const Clock &clock;  // the file search's clock
    Beeper &beeper;
    // What the settings window works with: the updater, the selected tab
    // (shared with the file search's settings button) and the colour panel.
    Updater &updater;
    SettingsTabStore &settingsTabs;
    SharedColorPanel &colorPanel;
    // Null: no "Open as" in the context menus, no preview.
    ApplicationRegistry *applications = nullptr;
    PreviewPanel *previewPanel = nullptr;
    // Null: the panes run no file operations of their own (their sheets,
    // the move and copy flow).
    DestinationChooser *chooser = nullptr;
    FinderHandoff *finder = nullptr;
    // The thumbnail panel's reader; none: the panel shows no pictures.
    std::function<std::unique_ptr<ThumbnailLoading>()> thumbnailLoader = {};
};

// What the start-up builds over those services: the browsing state, the
// command palette and the file search (none while the program runs without
// it). They live as long as the services.
struct StartedState {
    AppState &appState;
    CommandPaletteStore &commandPalette;
    FileSearchStore *fileSearch = nullptr;
};
