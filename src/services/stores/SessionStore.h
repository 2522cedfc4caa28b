#pragma once

#include "model/lists/Session.h"
#include "services/stores/StoreSaver.h"

// Saves the window's session snapshot to "session.json" 0.5 s after the
// shell hands it over; a newer snapshot within that time replaces the older
// one. Holds no data of its own. GUI thread only.
class SessionStore {
public:
    SessionStore(PersistenceService &service, Scheduler &scheduler);

    void scheduleSave(const Session &session);
    void cancelPendingSave() { m_saver.cancel(); }
    // Cancels the pending save and writes `session` now (at quit).
    void saveNow(const Session &session);

private:
    StoreSaver m_saver;
};
