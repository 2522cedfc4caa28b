#pragma once

#include "model/search/RawEntry.h"

#include <QList>
#include <QString>

// What one folder holds, as listed at one moment.
struct FolderListing {
    QString path;  // the folder's absolute, standardized path
    QList<RawEntry> entries;  // everything directly inside it, in listing order

    friend bool operator==(const FolderListing &, const FolderListing &) = default;
};
