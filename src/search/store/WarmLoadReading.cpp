/*
 * Opens extra database connections for a warm load and reads one round of pages across them. Each
 * connection is wrapped in a reader that runs its work one job at a time. readWarmLoadRound starts
 * every page read before awaiting any, so the readers work side by side, and collects the pages in
 * the order of the reads. A read that throws comes back as an empty optional, and one such failure
 * makes the whole round come back empty.
 */
#include "search/store/WarmLoadReading.h"

namespace {

// A page of the warm load, read and planned on its reader's worker.
QCoro::Task<std::optional<PlannedRows>> readPlannedRows(std::shared_ptr<WarmLoadReader> reader,
                                                        bool fromTheFront,
                                                        std::optional<QString> bound, int pageSize)
{
    auto job
        = reader->run([fromTheFront, bound = std::move(bound), pageSize](SearchIndexDatabase &db) {
              // fromTheFront chooses between loadRows and loadRowsBefore with the same bound and
              // page size, and the rows are planned on the worker as well.
              return PlannedRows::of(fromTheFront ? db.loadRows(bound, pageSize)
                                                  : db.loadRowsBefore(bound, pageSize));
          });
    // An exception from the worker is rethrown at the await and turned into an empty result here,
    // so it never reaches the round.
    try {
        co_return co_await std::move(job);
    } catch (const std::exception &) {
        co_return std::nullopt;  // the load is cut short
    }
}

}  // namespace

QCoro::Task<std::vector<std::shared_ptr<WarmLoadReader>>>
openWarmLoadReaders(std::shared_ptr<WarmLoadReader> database, int count)
{
    std::vector<std::shared_ptr<WarmLoadReader>> readers;
    if (!database)
        co_return readers;
    // Stops at the first connection that fails to open and keeps the ones opened before it: with
    // count 4 and the third opening failing, two readers come back.
    for (int i = 0; i < count; ++i) {
        auto opening = database->run([](SearchIndexDatabase &db) { return db.openAnother(); });
        try {
            std::unique_ptr<SearchIndexDatabase> connection = co_await std::move(opening);
            readers.push_back(std::make_shared<WarmLoadReader>(std::move(connection)));
        } catch (const std::exception &) {
            break;
        }
    }
    co_return readers;
}

QCoro::Task<std::optional<std::vector<PlannedRows>>>
readWarmLoadRound(std::vector<std::shared_ptr<WarmLoadReader>> readers,
                  std::vector<WarmLoadRounds::Read> reads, int pageSize)
{
    // Every read is under way before the first is awaited.
    std::vector<QCoro::Task<std::optional<PlannedRows>>> reading;
    for (WarmLoadRounds::Read &read : reads) {
        // read.connection picks the reader by index, so it must lie below readers.size().
        reading.push_back(readPlannedRows(readers[std::size_t(read.connection)], read.fromTheFront,
                                          std::move(read.bound), pageSize));
    }
    std::vector<PlannedRows> pages;
    bool failed = false;
    // Every read is awaited even after one has failed, so none is still running on a worker when
    // the round returns.
    for (QCoro::Task<std::optional<PlannedRows>> &task : reading) {
        std::optional<PlannedRows> page = co_await std::move(task);
        if (page)
            pages.push_back(std::move(*page));
        else
            failed = true;
    }
    if (failed)
        co_return std::nullopt;
    co_return pages;
}
