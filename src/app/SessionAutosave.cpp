/*
 * Watches the app state and each tab's pin and navigator signals, rebuilds the session snapshot on
 * any of them, and schedules a save only when the snapshot differs from the last one handed on.
 * The snapshot taken in the constructor is the baseline, so it is never scheduled itself. The tab
 * connections are torn down and made again whenever the tab list changes.
 */
#include "app/SessionAutosave.h"

#include "services/stores/SessionStore.h"
#include "state/app/AppState.h"
#include "state/app/BrowserTab.h"
#include "state/navigation/Navigator.h"

SessionAutosave::SessionAutosave(AppState &appState, SessionStore &sessionStore, QObject *parent)
    : QObject(parent)
    , m_appState(appState)
    , m_sessionStore(sessionStore)
    , m_last(appState.sessionSnapshot())
{
    const auto changed = [this] { snapshotChanged(); };
    connect(&m_appState, &AppState::tabsChanged, this, [this] {
        // followTabs runs before the comparison, so the signals of tabs added by this change are
        // watched from now on.
        followTabs();
        snapshotChanged();
    });
    connect(&m_appState, &AppState::activeTabIndexChanged, this, changed);
    connect(&m_appState, &AppState::helpPanelVisibleChanged, this, changed);
    connect(&m_appState, &AppState::thumbnailPanelVisibleChanged, this, changed);
    connect(&m_appState, &AppState::thumbnailPanelWidthChanged, this, changed);
    followTabs();
}

void SessionAutosave::followTabs()
{
    // Old connections are dropped first; otherwise a tab kept across the change would be connected
    // twice and schedule twice.
    for (const QMetaObject::Connection &connection : std::as_const(m_tabConnections))
        disconnect(connection);
    m_tabConnections.clear();
    const auto changed = [this] { snapshotChanged(); };
    for (qsizetype i = 0; i < m_appState.tabCount(); ++i) {
        BrowserTab &tab = m_appState.tab(i);
        Navigator &navigator = tab.navigator();
        m_tabConnections << connect(&tab, &BrowserTab::isPinnedChanged, this, changed)
                         << connect(&navigator, &Navigator::currentPathChanged, this, changed)
                         << connect(&navigator, &Navigator::historyChanged, this, changed)
                         << connect(&navigator, &Navigator::historyIndexChanged, this, changed)
                         << connect(&navigator.view(), &ViewSelection::storedSelectedItemIDChanged,
                                    this, changed)
                         << connect(&navigator, &Navigator::scrollOffsetChanged, this, changed);
    }
}

void SessionAutosave::snapshotChanged()
{
    Session snapshot = m_appState.sessionSnapshot();
    // A signal that leaves the snapshot equal, such as a scroll back to the same offset, schedules
    // nothing.
    if (snapshot == m_last)
        return;
    m_last = snapshot;
    m_sessionStore.scheduleSave(m_last);
}
