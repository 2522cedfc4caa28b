#pragma once

#include "services/scheduling/Scheduler.h"

#include <QFrame>

#include <chrono>

class AppState;
class ContentView;

// A small spinner in the pane's lower trailing corner, above the address bar
// as the toasts are, while a file operation has been running for longer than
// half a second, so a move or copy started
// without a sheet still shows that it works. Short operations never flash it.
// The delay runs on the injected scheduler.
class PaneBusyIndicator final : public QFrame {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kDelay {500};

    PaneBusyIndicator(AppState &appState, Scheduler &scheduler, ContentView &pane);
    ~PaneBusyIndicator() override;

private:
    void follow(bool running);
    void place();

    ContentView &m_pane;
    Scheduler &m_scheduler;
    Scheduler::Token m_pending = 0;
};
