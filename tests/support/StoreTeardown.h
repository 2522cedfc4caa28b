#pragma once

#include "search/store/FileSearchStore.h"
#include "search/store/SearchIndexHandle.h"

#include <QTest>

#include <memory>

// Destroys the store and lets its flows end: they end after it, through
// answers that the index and the database hand back on this thread. None may
// stay suspended (a sanitized run reports its frames as leaked) or outlive
// the test's fakes. Every flow has let go once the index is freed. Returns
// whether that happened in time.
[[nodiscard]] inline bool destroyStoreAndLetFlowsEnd(std::unique_ptr<FileSearchStore> &store)
{
    if (!store)
        return true;
    const std::weak_ptr<SearchIndexHandle::IndexActor> index = store->index().index();
    store.reset();
    return QTest::qWaitFor([&index] { return index.expired(); }, 20'000);
}
