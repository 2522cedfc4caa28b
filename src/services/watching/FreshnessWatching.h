#pragma once

#include "model/search/IndexChange.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Follows every change below a set of folders and hands them to its owner in
// batches, each with the event id of its latest change. Event ids are
// wall-clock stamps in nanoseconds since the Unix epoch, so an id saved by one
// run still orders the changes of the next.
//
// Linux keeps no history of file-system events: a watcher reports what happens
// from the moment its watches are in place. Its owner catches up on what
// changed since `since` by comparing the folders changed since then with what
// it knows (see unwatchedFolders() for the same on folders without a watch).
//
// What a batch holds, beyond one change per created, removed or renamed item:
// - a folder created or moved in (from outside, or from elsewhere below the
//   watched paths) is reported by its own change, then by a change for the
//   same path with only `mustRescanSubtree` set, since its contents arrived
//   there without events of their own;
// - a folder created may also have the entries already in it when it was
//   first looked at reported as created, between those two changes: they are
//   findable before its rescan ends, and the rescan finds them again;
// - a lost event queue is reported as a `mustRescanSubtree` change for every
//   watched path.
class FreshnessWatching {
public:
    using BatchHandler = std::function<void(QList<IndexChange> changes, quint64 latestEventId)>;

    virtual ~FreshnessWatching() = default;

    // Ends any current watching, then (unless `paths` is empty) watches every
    // folder below each of `paths`. `onBatch` runs on the watcher's own
    // thread, once per batch, never twice at the same time, batches in the
    // order the changes happened. Reports no failure: a path that cannot be
    // watched delivers nothing.
    virtual void start(const QStringList &paths, quint64 since, BatchHandler onBatch) = 0;
    // Ends watching and drops the handler; no batch is delivered afterwards.
    virtual void stop() = 0;
    // Folders below the watched paths left without a watch because the
    // system's budget of watches ran out; changes in them are not reported.
    // Answers at once, never waiting: none while the watches of the last
    // start() are still being placed, as which folders end up without one is
    // not known yet.
    virtual std::optional<QStringList> unwatchedFolders() const = 0;
    // Runs `placed` once the watches of the last start() are in place, or
    // their placing was cut short by stop(): a change made after it runs is
    // reported. Runs on any thread, at once when nothing is being placed;
    // `placed` may instead be dropped unrun, its owner must not wait forever.
    virtual void whenWatching(std::function<void()> placed) = 0;
};
