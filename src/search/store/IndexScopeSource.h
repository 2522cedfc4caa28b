#pragma once

#include "model/search/NoiseExclusionMatcher.h"

#include <QList>
#include <QStringList>

// What the file-name index covers, asked at the moment it is needed: the
// folders to crawl and the user's noise exclusions. GUI thread.
class IndexScopeSource {
public:
    virtual ~IndexScopeSource() = default;

    // The eager roots: the home folder and the internal volumes, crawled at
    // start-up and by a rebuild, and watched.
    virtual QStringList roots() = 0;
    // The deferred roots: the home folder's protected folders and the other
    // volumes, crawled the first time the search view is shown.
    virtual QStringList deferredRoots() = 0;
    // The protected folders, which the start-up crawl leaves to the deferred one.
    virtual QStringList protectedSubdirs() = 0;
    // The rules of the user's noise exclusions as they stand at the call.
    virtual QList<NoiseExclusionMatcher::Rule> exclusionRules() = 0;
};
