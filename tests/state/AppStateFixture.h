#pragma once

#include "NavigatorFixture.h"

#include "services/datafiles/DefaultPersistenceService.h"
#include "services/stores/AppSettingsStore.h"
#include "services/stores/BookmarkStore.h"
#include "services/stores/FolderSettingsStore.h"
#include "services/stores/TagStore.h"
#include "services/stores/VisitHistoryStore.h"
#include "state/app/AppState.h"
#include "state/app/FileOperations.h"
#include "support/InMemoryStores.h"
#include "support/InjectedFileSystem.h"
#include "support/ManualClock.h"
#include "support/SequentialUuidSource.h"

#include <QFile>
#include <QTest>

#include <chrono>

// An AppState over the real file-system service (with fault injection) on a
// temporary tree, and real stores that save into a temporary data folder
// when the manual scheduler lets their debounce run out.
class AppStateTest : public testing::Test {
protected:
    TempTree tree;
    TempTree dataFolder;
    ManualClock clock;
    SequentialUuidSource fileUuids;
    DefaultPersistenceService persistence {dataFolder.root(), clock, fileUuids};
    ManualScheduler scheduler;
    FolderSettingsStore folderSettings {persistence, scheduler};
    VisitHistoryStore visits {persistence, scheduler};
    TagStore tags {persistence, scheduler};
    SequentialUuidSource bookmarkIds;
    BookmarkStore bookmarks {persistence, scheduler, clock, bookmarkIds};
    AppSettingsStore settings {persistence, scheduler};
    InjectedFileSystem fs;
    RecordingFileOpener opener;
    RecordingClipboard clipboard;
    TempTree defaultsFolder;
    QSettings defaults {defaultsFolder.path("defaults.ini"), QSettings::IniFormat};
    ViewOptionsStore viewOptions {defaults};
    SequentialUuidSource tabIds;
    // Stores apart from the ones above, for the tests that hand them in
    // instead; they outlive the state.
    InMemoryStores otherStores;
    std::unique_ptr<AppState> state;

    AppState::Stores allStores() { return {folderSettings, visits, tags, bookmarks, settings}; }

    std::unique_ptr<Navigator> navigatorAt(const QString &folder)
    {
        return AppState::makeNavigator(folder, fs.service, opener, clipboard, folderSettings,
                                       visits, viewOptions);
    }

    // One tab per folder (relative to the tree), the first `pinned` of them
    // pinned, each listed once; home is the tree's root.
    void makeState(const QStringList &folders, qsizetype active = 0,
                   std::optional<AppState::Stores> stores = std::nullopt)
    {
        std::vector<std::unique_ptr<BrowserTab>> tabs;
        for (const QString &folder : folders) {
            tabs.push_back(
                std::make_unique<BrowserTab>(tabIds.make(), navigatorAt(tree.path(folder)), false));
            tabs.back()->navigator().reload();
        }
        state = std::make_unique<AppState>(
            std::move(tabs), active, true, false, 280.0,
            [this](const QString &folder) { return navigatorAt(folder); }, tree.root(), fs.service,
            tabIds, stores.value_or(allStores()));
    }

    Navigator &navigatorOf(qsizetype tab) const { return state->tab(tab).navigator(); }
    Navigator &active() const { return state->activeTab()->navigator(); }

    void markInActive(const QStringList &relativePaths)
    {
        for (const QString &path : relativePaths)
            active().view().toggleMark(tree.path(path));
    }

    QStringList tabFolders() const
    {
        QStringList folders;
        for (qsizetype i = 0; i < state->tabCount(); ++i)
            folders << navigatorOf(i).currentPath();
        return folders;
    }

    // The tabs list their folders on their navigators' workers (after a
    // file operation, a change of folder): waits until every listing is in.
    void awaitListings()
    {
        ASSERT_TRUE(QTest::qWaitFor(
            [this] {
                for (qsizetype i = 0; i < state->tabCount(); ++i) {
                    if (navigatorOf(i).isListing())
                        return false;
                }
                return true;
            },
            10'000));
    }

    // Lets every pending save run.
    void afterTheDebounce() { scheduler.advance(std::chrono::seconds(1)); }

    // A data file's bytes, with the tree's root written as "ROOT" so that
    // expectations can be spelled out; "missing" when it was never written.
    QByteArray dataFile(const QString &name) const
    {
        QFile file(dataFolder.path(name));
        if (!file.open(QIODevice::ReadOnly))
            return "missing";
        QByteArray bytes = file.readAll();
        QByteArray root = tree.root().toUtf8();
        root.replace("/", "\\/");
        return bytes.replace(root, "ROOT");
    }
};
