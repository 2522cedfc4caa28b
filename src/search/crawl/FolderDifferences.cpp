/*
 * Computes the `created` and `removed` changes that reconcile the index's live children of one
 * folder with a fresh listing. It loads the index's names into a hash, strikes off each listed
 * name, and reports what remains in the hash as removals.
 */
#include "search/crawl/FolderDifferences.h"

#include "model/files/Paths.h"
#include "search/index/SearchIndex.h"

#include <QHash>

#include <algorithm>

QList<IndexChange> folderDifferences(const SearchIndex &index, const FolderListing &listing)
{
    // The index's live entries of the folder, by name: whether each is a folder.
    QHash<QString, bool> known;
    const std::optional<qint32> folder = index.lookup(listing.path);
    if (folder && !index.isTombstoned(*folder)) {
        for (const qint32 child : index.children(*folder)) {
            if (!index.isTombstoned(child)) {
                const IndexEntry entry = index.entry(child);
                known.insert(index.names().name(entry.nameID), entry.isDirectory());
            }
        }
    }

    QList<IndexChange> changes;
    for (const RawEntry &entry : listing.entries) {
        // Removing each match as it goes leaves in `known` only the names the listing lacks; a
        // name listed twice counts as created the second time.
        if (known.remove(entry.name))
            continue;
        IndexChange change;
        change.path = entry.url;
        change.isDirectory = entry.isDirectory;
        change.created = true;
        changes.append(change);
    }
    QStringList gone = known.keys();
    std::sort(gone.begin(), gone.end());
    for (const QString &name : std::as_const(gone)) {
        IndexChange change;
        change.path = appendingPathComponent(listing.path, name);
        change.isDirectory = known.value(name);
        change.removed = true;
        changes.append(change);
    }
    return changes;
}
