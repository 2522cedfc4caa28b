#pragma once

#include "model/search/IndexChange.h"
#include "model/search/NoiseExclusionMatcher.h"
#include "model/search/RawEntry.h"
#include "search/index/RowPlan.h"
#include "search/database/SearchIndexDatabase.h"

#include <QList>
#include <QString>

#include <optional>
#include <variant>

class SearchIndex;

// One change of a search index's contents, kept as a value: a change made to
// the index in use while a rebuild fills its successor is made again on the
// successor before it takes over, so nothing that happened meanwhile is lost.
struct IndexEdit {
    // Crawled entries.
    struct Ingest {
        QList<RawEntry> entries;
    };
    // Rows read back from the database, with their stored names, and the
    // plan for inserting them when the reader made one.
    struct InsertRows {
        SearchIndexDatabase::RowPage rows;
        std::optional<RowPlan> plan;
    };
    // File-system changes.
    struct Apply {
        QList<IndexChange> changes;
    };
    // A volume went away, or came back.
    struct RemoveRoot {
        QString path;
    };
    struct RestoreRoot {
        QString path;
    };

    std::variant<Ingest, InsertRows, Apply, RemoveRoot, RestoreRoot> change;
};

// Makes the edit on `index`. Ingesting and inserting rows leave the index's
// state at building with its entry count.
void applyIndexEdit(SearchIndex &index, const IndexEdit &edit);

// The edit without the entries, rows and changes whose paths `rules` exclude:
// what a rebuild under new exclusions replays of a change made under the old.
IndexEdit withoutExcluded(IndexEdit edit, const QList<NoiseExclusionMatcher::Rule> &rules);

// Crawled entries as changes that create them: each entry found counts
// again, with the folders above it, also where it had been tombstoned (a
// volume mounted again, a folder scanned again). What the crawl did not find
// stays as it was.
IndexEdit foundAgain(const QList<RawEntry> &entries);

// Removes from a crawled batch the folders marked `unreadable` and returns
// their paths, standardized: they were reported already (or are the crawl's
// root), and only a rescan needs to know what it could not read.
QStringList takeUnreadable(QList<RawEntry> &batch);

// The steps that make the same change to the database's rows: one per
// change for file-system changes, the subtree for a volume gone, none for
// crawled entries and rows read back (their crawl or load wrote them).
QList<SearchIndexDatabase::ChangeStep> databaseSteps(const IndexEdit &edit);
