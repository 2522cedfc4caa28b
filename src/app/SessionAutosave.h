#pragma once

#include "model/lists/Session.h"

#include <QList>
#include <QMetaObject>
#include <QObject>

class AppState;
class SessionStore;

// Hands the window's session to the session store whenever it really
// changes (tabs, their folders, history, cursor, scroll offset and pins, the
// panels), so that "session.json" is written half a second after the last
// change of a burst. The value it starts with is not saved. GUI thread only.
class SessionAutosave final : public QObject {
    Q_OBJECT
public:
    // The state and the store must outlive this object.
    SessionAutosave(AppState &appState, SessionStore &sessionStore, QObject *parent = nullptr);

private:
    void followTabs();
    void snapshotChanged();

    AppState &m_appState;
    SessionStore &m_sessionStore;
    Session m_last;
    QList<QMetaObject::Connection> m_tabConnections;
};
