#pragma once

class AlertPresenter;
class ApplicationRegistry;
class CommandPaletteStore;
class LanguageEnvironment;
class PreviewPanel;
class Scheduler;

// What every view of a window reaches without being handed it one by one:
// the interface language, the command palette's store, the scheduler of delays (toasts, timers) and
// the alerts; where the desktop offers them, its applications (the context menus' "Open as") and
// the program's preview panel. Everything named here outlives the views.
struct ViewEnvironment {
    LanguageEnvironment &language;
    CommandPaletteStore &commandPalette;
    Scheduler &scheduler;
    AlertPresenter &alerts;
    // Null: the context menus offer no "Open as".
    ApplicationRegistry *applications = nullptr;
    // Null: the pane has no preview.
    PreviewPanel *previewPanel = nullptr;
};
