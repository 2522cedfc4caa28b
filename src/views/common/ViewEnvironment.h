#pragma once

class AlertPresenter;
class CommandPaletteStore;
class FullDiskAccessCoordinator;
class LanguageEnvironment;
class Scheduler;

// What every view of a window reaches without being handed it one by one:
// the interface language, the Full Disk Access coordinator, the command
// palette's store, the scheduler of delays (toasts, timers) and the alerts.
// Everything named here outlives the views.
struct ViewEnvironment {
    LanguageEnvironment &language;
    FullDiskAccessCoordinator &fullDiskAccess;
    CommandPaletteStore &commandPalette;
    Scheduler &scheduler;
    AlertPresenter &alerts;
};
