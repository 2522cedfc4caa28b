#pragma once

#include "model/search/BackpressuredStream.h"
#include "model/files/FolderListing.h"
#include "model/search/NoiseExclusionMatcher.h"
#include "platform/watching/MountTable.h"

#include <QList>
#include <QStringList>

#include <functional>
#include <memory>

using FolderListingBatch = QList<FolderListing>;
using FolderListingStream = BackpressuredStream<FolderListingBatch>;

// Finds the folders whose entries may have changed since a moment, by their
// times alone: adding, removing or renaming an entry sets its folder's
// modification time, and a folder moved or renamed gets a new status-change
// time. Linux keeps no history of file-system events, so this is how the
// changes made while nothing watched are found again.
//
// Walks every folder below each root (the roots included), by the crawler's
// rules: a root given as a symbolic link is followed, links below are not;
// other local file systems are entered, network, FUSE and kernel ones are
// not, nor a folder that leads back into one of its ancestors; a folder the
// rules exclude is not entered. Every folder whose modification or
// status-change time is at or after `changedSince` (nanoseconds since the
// Unix epoch) is listed whole. Names that are not valid UTF-8 are left out,
// as the crawler leaves them out of the index.
class ChangedFolderWalk {
public:
    struct Options {
        std::function<QList<MountEntry>()> mountTable = readMountTable;
        // Listed entries per batch handed to the stream.
        int batchEntries = 2000;
    };

    ChangedFolderWalk(QStringList roots, QList<NoiseExclusionMatcher::Rule> rules,
                      quint64 changedSince);
    ChangedFolderWalk(QStringList roots, QList<NoiseExclusionMatcher::Rule> rules,
                      quint64 changedSince, Options options);

    // Walks on the calling thread, hands the listings to `stream` in batches,
    // parents before the folders inside them, then finishes it. Stops early
    // once the consumer has terminated the stream.
    void run(FolderListingStream &stream);

private:
    QStringList m_roots;
    QList<NoiseExclusionMatcher::Rule> m_rules;
    quint64 m_changedSince;
    Options m_options;
};

// Starts the walk on a thread of its own and returns at once with its
// stream, which holds at most four batches. The consumer terminates the
// stream when it stops early; the walk then ends by itself.
std::shared_ptr<FolderListingStream>
walkChangedFolders(const QStringList &roots, const QList<NoiseExclusionMatcher::Rule> &rules,
                   quint64 changedSince);
