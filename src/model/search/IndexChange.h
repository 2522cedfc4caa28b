#pragma once

#include <QString>

// One change of the file system as the search index sees it. Several flags
// may be set at once.
struct IndexChange {
    QString path;  // absolute path exactly as the watcher reported it
    bool isDirectory = false;
    bool created = false;
    bool removed = false;
    bool renamed = false;  // renamed or moved; it may or may not exist afterwards
    // The watcher lost track of this subtree (coalesced or dropped events):
    // everything under `path` must be scanned again.
    bool mustRescanSubtree = false;

    friend bool operator==(const IndexChange &, const IndexChange &) = default;
};
