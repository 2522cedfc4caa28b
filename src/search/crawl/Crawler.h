#pragma once

#include "model/search/BackpressuredStream.h"
#include "model/search/NoiseExclusionMatcher.h"
#include "model/search/RawEntry.h"
#include "platform/files/OpenFolder.h"
#include "platform/watching/MountTable.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

using RawEntryBatch = QList<RawEntry>;
using CrawlStream = BackpressuredStream<RawEntryBatch>;

// Walks one root folder and hands every entry below it, in batches, to a
// bounded stream: the only bulk walk of the file search.
//
// What a crawl reports: every file, folder, symbolic link and other item
// below the root (hidden ones too), the root itself only as said below. A root that is a
// symbolic link to a folder is walked. A folder comes in a
// batch no later than anything inside it. Symbolic links are reported as
// non-folders and never followed. A folder that cannot be opened is reported
// but not entered. A folder that exists but cannot be opened or read in full
// (a refusal, too many open files, an I/O error) is reported once more,
// marked `unreadable`, after what was listed of it; so is the root, the only
// time it is reported. A folder matched by a rule (its name equals a name rule, or
// its path equals a path rule, both up to canonical equivalence, letter case
// counting) is neither reported nor entered; rules never apply to anything
// else. Other local file systems mounted below are walked; network, FUSE and
// kernel file systems are reported as folders but not entered, and neither
// is a folder that would lead back into one of its ancestors (a bind mount).
// Names that are not valid UTF-8 are left out (a folder so named with its
// contents), counted and logged once per crawl in the "Index" log category.
//
// The walk runs on worker threads that share out folders (an idle worker
// takes a waiting folder from a busy one), so one huge folder cannot
// serialise the crawl: the thread that calls run(), and more as it finds
// folders to give away, up to the worker count. It opens each folder once, through its parent's
// descriptor (so no path limit applies), reads it many entries at a time,
// asks the file system for an entry's type only where the listing does not
// say, and reads one stat per folder to notice mounts and cycles.
class Crawler {
public:
    struct Options {
        // Entries per batch; the store's crawls use 2000.
        int batchSize = 2000;
        // Worker threads at most; 0 picks one per core, at most eight.
        int workers = 0;
        // Opens a folder for listing (openWalkedFolder): the root by its
        // path, any other through its parent. `path` is the folder's whole
        // path as reported; tests refuse a folder by it.
        std::function<OpenFolder(const OpenFolder *parent, const QByteArray &name,
                                 const QString &path)>
            openFolder;
        // The mount table, read at the start and again when a walk meets a
        // device it does not list.
        std::function<QList<MountEntry>()> mountTable;
    };

    struct Report {
        qint64 examined = 0;  // directory entries looked at, reported or not
        qint64 reported = 0;
        qint64 skippedNames = 0;  // names that are not valid UTF-8
    };

    Crawler(QString root, QList<NoiseExclusionMatcher::Rule> rules, Options options);

    // Walks the whole tree, then finishes `stream`. Blocks until every worker
    // has returned. After the consumer terminates the stream, each worker
    // stops within 256 entries and nothing more is delivered.
    Report run(CrawlStream &stream);

private:
    QString m_root;
    QList<NoiseExclusionMatcher::Rule> m_rules;
    Options m_options;
};

// The store's crawl: starts walking `root` on threads of its own and returns
// at once with the stream, which holds at most four batches of 2000 entries.
// The consumer owns the stream; it terminates it when it stops early, and the
// walk then ends by itself. `options` keeps its batch size of 2000 unless
// told otherwise.
std::shared_ptr<CrawlStream> crawl(const QString &root,
                                   const QList<NoiseExclusionMatcher::Rule> &rules,
                                   Crawler::Options options = {});
