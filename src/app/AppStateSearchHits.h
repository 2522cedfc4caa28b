#pragma once

#include "search/store/SearchHitOpening.h"
#include "state/app/AppState.h"

// Opens a confirmed search hit in a new tab of the window's state, which the
// window then shows.
class AppStateSearchHits final : public SearchHitOpening {
public:
    explicit AppStateSearchHits(AppState &state)
        : m_state(state)
    { }

    QCoro::Task<bool> openSearchHit(SearchHit hit) override
    {
        co_return m_state.openSearchHit(hit);
    }

private:
    AppState &m_state;
};
