#pragma once

#include "app/AppEnvironment.h"

#include <memory>

class AppAlerts;
class ExclusionReindexing;
class FileSearchStoreWiring;
class IndexScopeSource;
class SearchHitOpening;
class UuidSource;
class VolumeEvents;

// What the start-up builds over the loaded services, built whole at once:
// the browsing state restored from the session, the command palette over
// it, the file search (its saved index or a crawl start later, see
// startFileSearch, rebuilt when the noise exclusions change) and the alerts that follow later
// changes of the language and of the privacy grant. GUI thread; the services outlive it.
class StartedApp {
public:
    StartedApp(std::unique_ptr<AppState> appState, const AppEnvironment &environment,
               UuidSource &uuids, std::unique_ptr<AppAlerts> alerts);
    ~StartedApp();
    StartedApp(const StartedApp &) = delete;
    StartedApp &operator=(const StartedApp &) = delete;

    AppState &appState() const { return *m_appState; }
    CommandPaletteStore &commandPalette() const { return *m_commandPalette; }
    FileSearchStore &fileSearch() const { return *m_fileSearch; }
    StartedState state() const { return {*m_appState, *m_commandPalette, m_fileSearch.get()}; }

    // Starts the file search (the saved index or a crawl, then following
    // changes) once; called after the window shows.
    void startFileSearch();

private:
    std::unique_ptr<AppState> m_appState;
    std::unique_ptr<CommandPaletteStore> m_commandPalette;
    std::unique_ptr<FileSearchStoreWiring> m_searchWiring;
    std::unique_ptr<IndexScopeSource> m_searchScope;
    std::unique_ptr<VolumeEvents> m_volumes;
    std::unique_ptr<SearchHitOpening> m_searchHits;
    std::unique_ptr<FileSearchStore> m_fileSearch;
    std::unique_ptr<ExclusionReindexing> m_reindexing;
    bool m_fileSearchStarted = false;
    std::unique_ptr<AppAlerts> m_alerts;
};
