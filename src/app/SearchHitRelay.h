#pragma once

#include "search/store/SearchHitOpening.h"

#include <QObject>
#include <QPointer>

// Hands a confirmed search hit on to the window that opens it. The file
// search is built before any window exists, so the window plugs itself in
// later; until then, and once it is gone, nothing opens.
class SearchHitRelay final : public SearchHitOpening {
public:
    // `window` is the QObject that is `opening` (the main window).
    void setTarget(QObject *window, SearchHitOpening *opening)
    {
        m_window = window;
        m_opening = opening;
    }

    QCoro::Task<bool> openSearchHit(SearchHit hit) override
    {
        if (!m_window || !m_opening)
            co_return false;
        co_return co_await m_opening->openSearchHit(std::move(hit));
    }

private:
    QPointer<QObject> m_window;
    SearchHitOpening *m_opening = nullptr;
};
