#pragma once

// The browser state as the program builds it, on one tab, with the real
// stores saving into a temporary folder: what the benchmarks of the pane and
// of the popovers stand on.

#include "NullDesktop.h"

#include "model/basics/Clock.h"
#include "model/basics/UuidSource.h"
#include "platform/files/LinuxFileOps.h"
#include "platform/files/Trash.h"
#include "services/datafiles/DefaultPersistenceService.h"
#include "services/files/DefaultFileSystemService.h"
#include "services/files/FileOperationJournal.h"
#include "services/language/LanguageEnvironment.h"
#include "services/scheduling/QtScheduler.h"
#include "services/stores/AppSettingsStore.h"
#include "services/stores/BookmarkStore.h"
#include "services/stores/FolderSettingsStore.h"
#include "services/stores/TagStore.h"
#include "services/stores/VisitHistoryStore.h"
#include "state/app/AppState.h"
#include "state/app/ViewOptionsStore.h"
#include "state/palette/CommandPaletteStore.h"

#include <QSettings>
#include <QTemporaryDir>

#include <memory>
#include <vector>

struct BrowserBenchState {
    QTemporaryDir data;
    SystemClock clock;
    RandomUuidSource uuids;
    DefaultPersistenceService persistence {data.path(), clock, uuids};
    QtScheduler scheduler;
    std::unique_ptr<Trash> trash = makeSystemTrash();
    LinuxFileOps ops {*trash};
    // File operations journal themselves as the program's do.
    FileOperationJournal journal {data.path(), uuids};
    DefaultFileSystemService fileSystem {ops, uuids, journal};
    NullFileOpener opener;
    NullClipboard clipboard;
    AppSettingsStore settings {persistence, scheduler};
    BookmarkStore bookmarks {persistence, scheduler, clock, uuids};
    VisitHistoryStore visits {persistence, scheduler};
    TagStore tags {persistence, scheduler};
    FolderSettingsStore folderSettings {persistence, scheduler};
    QSettings defaults {data.filePath(QStringLiteral("defaults.ini")), QSettings::IniFormat};
    ViewOptionsStore viewOptions {defaults};
    LanguageEnvironment language {LanguageBundle()};
    std::unique_ptr<AppState> state;
    std::unique_ptr<CommandPaletteStore> palette;

    // One tab at `folder`.
    explicit BrowserBenchState(const QString &folder)
    {
        // The program makes its journal file at start, long before a user
        // has marked anything to copy.
        journal.prepare();
        const auto makeNavigator = [this](const QString &at) {
            return AppState::makeNavigator(at, fileSystem, opener, clipboard, folderSettings,
                                           visits, viewOptions);
        };
        std::vector<std::unique_ptr<BrowserTab>> tabs;
        tabs.push_back(std::make_unique<BrowserTab>(uuids.make(), makeNavigator(folder), false));
        state = std::make_unique<AppState>(
            std::move(tabs), 0, false, false, 280.0, makeNavigator, folder, fileSystem, uuids,
            AppState::Stores {folderSettings, visits, tags, bookmarks, settings});
        palette = std::make_unique<CommandPaletteStore>(bookmarks, *state, visits, language, uuids);
    }

    Navigator &navigator() const { return state->activeTab()->navigator(); }
};
