#pragma once

#include "model/files/FolderListing.h"
#include "model/search/BackpressuredStream.h"
#include "model/search/NoiseExclusionMatcher.h"
#include "model/search/RawEntry.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

// The walks of the file system that fill the index. Each starts on threads
// of its own and returns at once with the stream of its results; the caller
// terminates a stream it stops reading early, and the walk then ends by
// itself. Called on the GUI thread.
class CrawlSource {
public:
    using Rule = NoiseExclusionMatcher::Rule;
    using CrawlStream = BackpressuredStream<QList<RawEntry>>;
    using ListingStream = BackpressuredStream<QList<FolderListing>>;

    virtual ~CrawlSource() = default;

    // Every item below `root` that `rules` leave in, in batches.
    virtual std::shared_ptr<CrawlStream> crawl(const QString &root, const QList<Rule> &rules) = 0;
    // The listing of every folder below `folders` (themselves included)
    // whose entries may have changed since the event id `changedSince`,
    // parents before the folders inside them.
    virtual std::shared_ptr<ListingStream>
    changedFolders(const QStringList &folders, const QList<Rule> &rules, quint64 changedSince) = 0;
};
