#pragma once

#include <QStringList>

// What changed in a watched folder: the names of the entries created,
// deleted, renamed (both names of a rename), written or given new attributes,
// or, when the names cannot tell it all (the folder itself deleted or
// renamed, events lost, a name that is not valid UTF-8), the whole folder.
struct DirectoryChange {
    QStringList names;
    bool wholeFolder = false;

    // Adds what `other` changed; each name is kept once.
    void merge(const DirectoryChange &other);

    friend bool operator==(const DirectoryChange &, const DirectoryChange &) = default;
};
