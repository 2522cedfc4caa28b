#pragma once

// The window shell over a temporary tree: the pane fixture's state, stores
// and environment, a directory watcher whose watches the test fires, and a
// session store saving into the fixture's data folder when the manual
// scheduler lets its half second run out.

#include "app/AppShellView.h"
#include "platform/desktop/Updater.h"
#include "services/desktop/FullDiskAccessCoordinator.h"
#include "services/stores/SessionStore.h"
#include "state/app/SettingsTabStore.h"
#include "support/FakeDirectoryWatcher.h"
#include "views/browser/PaneFixture.h"
#include "views/popovers/PopoverFixture.h"
#include "views/settings/SharedColorPanel.h"

class ShellTest : public PaneTest {
public:
    FakeDirectoryWatcher directories;
    SessionStore sessionStore {persistence, scheduler};
    CountingBeeper beeper;
    Updater updater {defaults};
    SettingsTabStore settingsTabs {defaults};
    SharedColorPanel colorPanel;
    FullDiskAccessCoordinator fullDiskAccess {
        settings,
        {[] { return true; }, [](const QUrl &) { return false; }, [] { return false; }, {}}};
    AppEnvironment environment {language,    settings,     bookmarks, visits,         tags,
                                viewOptions, sessionStore, terminal,  fullDiskAccess, scheduler,
                                alerts,      directories,  opener,    clock,          beeper,
                                updater,     settingsTabs, colorPanel};
    std::unique_ptr<AppShellView> shell;

    void SetUp() override { }

    // Tabs at the tree's folders (relative; "" is the root) and the shell
    // over them, not yet on screen.
    void makeShell(const QStringList &folders = {QString()})
    {
        shell.reset();
        makeTabs(folders);
        shell = std::make_unique<AppShellView>(environment, StartedState {*state, *palette});
    }

    void TearDown() override { shell.reset(); }

    QStringList watched() const { return directories.open.keys(); }
};
