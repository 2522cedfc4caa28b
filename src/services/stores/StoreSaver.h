#pragma once

#include "services/scheduling/Debouncer.h"
#include "services/datafiles/PersistenceService.h"

#include <chrono>
#include <functional>

// The save every persistence store shares: the file is written half a second
// after the last change, through the store's own debouncer, so a burst of
// edits writes it once. A failed write changes nothing in memory; it is
// logged, and the next change or the quit sequence writes the file again.
class StoreSaver {
public:
    static constexpr std::chrono::milliseconds kDelay {500};

    using Save = std::function<void(PersistenceService &)>;

    StoreSaver(PersistenceService &service, Scheduler &scheduler);

    // Replaces a pending save. `save` must hold a copy of what it writes, so
    // that later changes do not alter a save already scheduled.
    void schedule(Save save);
    void cancel();
    bool isPending() const { return m_debouncer.isPending(); }
    // Cancels the pending save and writes at once (the quit sequence).
    void saveNow(const Save &save);

private:
    PersistenceService &m_service;
    Debouncer m_debouncer;
};
