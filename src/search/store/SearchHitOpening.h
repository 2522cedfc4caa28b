#pragma once

#include "model/search/SearchHit.h"

#include <QCoroTask>

// What the file search needs of the browser window to open a confirmed hit.
class SearchHitOpening {
public:
    virtual ~SearchHitOpening() = default;

    // Opens the hit in a new tab (a folder at itself, a file in its folder
    // with the cursor on it) and answers true; answers false and changes
    // nothing when nothing exists at its path any more. GUI thread.
    virtual QCoro::Task<bool> openSearchHit(SearchHit hit) = 0;
};
