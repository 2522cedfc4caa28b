#pragma once

#include "services/stores/AppSettingsStore.h"
#include "services/stores/BookmarkStore.h"
#include "services/stores/FolderSettingsStore.h"
#include "services/stores/TagStore.h"
#include "services/stores/VisitHistoryStore.h"
#include "state/app/AppState.h"
#include "support/FakePersistenceService.h"
#include "support/ManualClock.h"
#include "support/ManualScheduler.h"
#include "support/SequentialUuidSource.h"

// The five stores an AppState keeps up to date, saving into memory: for a
// test that needs a set of stores apart from its fixture's (to show that an
// operation reaches the stores it was given and no others).
struct InMemoryStores {
    FakePersistenceService persistence;
    ManualScheduler scheduler;
    ManualClock clock;
    SequentialUuidSource bookmarkIds;
    FolderSettingsStore folderSettings {persistence, scheduler};
    VisitHistoryStore visits {persistence, scheduler};
    TagStore tags {persistence, scheduler};
    BookmarkStore bookmarks {persistence, scheduler, clock, bookmarkIds};
    AppSettingsStore settings {persistence, scheduler};

    AppState::Stores stores() { return {folderSettings, visits, tags, bookmarks, settings}; }
};
