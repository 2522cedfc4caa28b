/*
 * Wraps a Debouncer so only the latest scheduled save runs after kDelay. saveNow cancels that save
 * first, so an older copy cannot overwrite the immediate write.
 */
#include "services/stores/StoreSaver.h"

#include "services/logging/Log.h"
#include "services/datafiles/PersistenceError.h"

namespace {

void runSave(PersistenceService &service, const StoreSaver::Save &save)
{
    try {
        save(service);
    } catch (const PersistenceError &error) {
        ML_LOG(LogCategory::persistence, QStringLiteral("Save failed: %1").arg(error.message()),
               LogLevel::warn);
    }
}

}  // namespace

StoreSaver::StoreSaver(PersistenceService &service, Scheduler &scheduler)
    : m_service(service)
    , m_debouncer(scheduler)
{ }

void StoreSaver::schedule(Save save)
{
    m_debouncer.schedule(kDelay, [this, save = std::move(save)] { runSave(m_service, save); });
}

void StoreSaver::cancel()
{
    m_debouncer.cancel();
}

void StoreSaver::saveNow(const Save &save)
{
    m_debouncer.cancel();
    runSave(m_service, save);
}
