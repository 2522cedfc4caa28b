#pragma once

#include "search/database/SearchIndexDatabase.h"
#include "search/database/WarmLoadRounds.h"
#include "search/index/RowPlan.h"
#include "search/store/SerialActor.h"

#include <QCoroTask>

#include <memory>
#include <optional>
#include <vector>

// The reading side of a warm start: the connections the rows are read on,
// each on a worker of its own, and the pages of one round read on them.
// Each takes what it uses by value, so a load that stops early leaves
// nothing behind that a read still needs.

using WarmLoadReader = SerialActor<SearchIndexDatabase>;

// Up to `count` more connections to the file of `database`, each on a
// worker of its own; fewer when the file cannot be opened again.
QCoro::Task<std::vector<std::shared_ptr<WarmLoadReader>>>
openWarmLoadReaders(std::shared_ptr<WarmLoadReader> database, int count);

// The pages of a round of `pageSize` rows, each read and planned on its
// reader's worker, in the order of `reads`; none when a read failed.
QCoro::Task<std::optional<std::vector<PlannedRows>>>
readWarmLoadRound(std::vector<std::shared_ptr<WarmLoadReader>> readers,
                  std::vector<WarmLoadRounds::Read> reads, int pageSize);
