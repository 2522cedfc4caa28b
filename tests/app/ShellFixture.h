#pragma once

// The window shell over a temporary tree: the pane fixture's state, stores
// and environment, a directory watcher whose watches the test fires, and a
// session store saving into the fixture's data folder when the manual
// scheduler lets its half second run out.

#include "app/AppShellView.h"
#include "services/stores/SessionStore.h"
#include "support/FakeDirectoryWatcher.h"
#include "views/browser/PaneFixture.h"

class ShellTest : public PaneTest {
public:
    FakeDirectoryWatcher directories;
    SessionStore sessionStore {persistence, scheduler};
    std::unique_ptr<AppShellView> shell;

    void SetUp() override { }

    // Tabs at the tree's folders (relative; "" is the root) and the shell
    // over them, not yet on screen.
    void makeShell(const QStringList &folders = {QString()})
    {
        shell.reset();
        makeTabs(folders);
        shell = std::make_unique<AppShellView>(AppShellView::Inputs {
            *state, sessionStore, settings, bookmarks, tags, viewOptions, terminal, directories,
            nullptr, ViewEnvironment {language, fullDiskAccess, *palette, scheduler, alerts}});
    }

    void TearDown() override { shell.reset(); }

    QStringList watched() const { return directories.open.keys(); }
};
