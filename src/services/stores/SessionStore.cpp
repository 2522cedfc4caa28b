/*
 * Holds no session itself. scheduleSave captures the snapshot by value for the delayed write;
 * saveNow captures it by reference because it writes before returning.
 */
#include "services/stores/SessionStore.h"

SessionStore::SessionStore(PersistenceService &service, Scheduler &scheduler)
    : m_saver(service, scheduler)
{ }

void SessionStore::scheduleSave(const Session &session)
{
    m_saver.schedule([session](PersistenceService &service) { service.saveSession(session); });
}

void SessionStore::saveNow(const Session &session)
{
    m_saver.saveNow([&](PersistenceService &service) { service.saveSession(session); });
}
