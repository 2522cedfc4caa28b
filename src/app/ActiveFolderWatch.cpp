/*
 * Keeps one folder watch on the current folder of whichever tab is active, and reloads that tab's
 * navigator in the background when the folder changes. The tab's identity is kept in m_activeTabID
 * and its path signal in m_pathConnection, so a change of tabs moves both and then calls restart.
 * restart watches the folder if it exists, or navigates to its parent if it has gone. m_folder
 * records what is really being watched.
 */
#include "app/ActiveFolderWatch.h"

#include "services/watching/FolderWatcher.h"
#include "state/app/AppState.h"
#include "state/app/BrowserTab.h"
#include "state/navigation/Navigator.h"

#include <QDir>
#include <QFileInfo>

// The constructor only connects to the tab present now; no watch starts until a tab or path
// change, or activated(), calls restart.
ActiveFolderWatch::ActiveFolderWatch(AppState &appState, DirectoryWatcher &directories,
                                     Scheduler &scheduler, ItemExists itemExists, QObject *parent)
    : QObject(parent)
    , m_appState(appState)
    , m_watcher(std::make_unique<FolderWatcher>(directories, scheduler))
    , m_itemExists(itemExists ? std::move(itemExists)
                              : [](const QString &path) { return QFileInfo::exists(path); })
{
    connect(&m_appState, &AppState::activeTabIndexChanged, this,
            &ActiveFolderWatch::followActiveTab);
    connect(&m_appState, &AppState::tabsChanged, this, &ActiveFolderWatch::followActiveTab);
    const BrowserTab *tab = m_appState.activeTab();
    m_activeTabID = tab ? std::optional(tab->id()) : std::nullopt;
    if (tab)
        m_pathConnection = connect(&tab->navigator(), &Navigator::currentPathChanged, this,
                                   &ActiveFolderWatch::restart);
}

ActiveFolderWatch::~ActiveFolderWatch() = default;

void ActiveFolderWatch::followActiveTab()
{
    // A reorder or another tab's closing leaves the active tab as it was:
    // its watch stays.
    const BrowserTab *tab = m_appState.activeTab();
    const std::optional<QUuid> id = tab ? std::optional(tab->id()) : std::nullopt;
    // The same tab, or no tab before and after, keeps both the connection and the watch as they
    // are.
    if (id == m_activeTabID)
        return;
    m_activeTabID = id;
    // Without this, a background tab's navigation would keep restarting the watch.
    disconnect(m_pathConnection);
    if (tab)
        m_pathConnection = connect(&tab->navigator(), &Navigator::currentPathChanged, this,
                                   &ActiveFolderWatch::restart);
    restart();
}

void ActiveFolderWatch::restart()
{
    BrowserTab *tab = m_appState.activeTab();
    if (!tab) {
        stop();
        return;
    }
    Navigator &navigator = tab->navigator();
    const QString folder = navigator.currentPath();
    if (m_itemExists(folder)) {
        // The callback may arrive after the tab is closed; the QPointer turns it into nothing once
        // the navigator is destroyed.
        QPointer<Navigator> watched(&navigator);
        m_watcher->watch(folder, [watched](const DirectoryChange &change) {
            if (watched)
                watched->reloadInBackground(change);
        });
        // A watch the watcher could not set up reports no folder.
        m_folder = m_watcher->isWatching() ? std::optional(folder) : std::nullopt;
        return;
    }
    // The folder has gone: show its parent. The watch moves there when the
    // navigator reports its new folder; a pinned tab stays and shows the
    // load error.
    const QString parent = QFileInfo(folder).dir().absolutePath();
    // At the root the parent is the folder itself (for "/" both are "/"), so navigating would not
    // move; the old watch is left as it was.
    if (QDir::cleanPath(parent) == QDir::cleanPath(folder))
        return;
    navigator.navigate(parent);
}

void ActiveFolderWatch::stop()
{
    m_watcher->stop();
    m_folder.reset();
}

// Reloads once to catch changes the watch may not have reported, then rebuilds the watch, which
// also handles a folder removed meanwhile.
void ActiveFolderWatch::activated()
{
    if (BrowserTab *tab = m_appState.activeTab())
        tab->navigator().reloadInBackground();
    restart();
}

std::optional<QString> ActiveFolderWatch::watchedFolder() const
{
    return m_folder;
}
