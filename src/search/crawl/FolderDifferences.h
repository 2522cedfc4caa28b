#pragma once

#include "model/files/FolderListing.h"
#include "model/search/IndexChange.h"

#include <QList>

class SearchIndex;

// The changes that bring what `index` holds directly inside a folder in line
// with a fresh listing of it: `created` for every listed entry the index
// lacks or holds tombstoned (listing order), `removed` for every entry the
// index holds alive that the listing lacks (in name order). Names compare as
// exact text, as the index identifies them. A folder the index does not hold,
// or holds tombstoned, counts as empty.
QList<IndexChange> folderDifferences(const SearchIndex &index, const FolderListing &listing);
