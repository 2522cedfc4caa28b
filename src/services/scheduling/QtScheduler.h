#pragma once

#include "services/scheduling/Scheduler.h"

#include <QHash>
#include <QObject>

class QTimer;

// The program's Scheduler: precise single-shot timers on the thread that owns
// it (the GUI thread). Pending actions die with the scheduler.
class QtScheduler final
    : public QObject
    , public Scheduler {
    Q_OBJECT
public:
    explicit QtScheduler(QObject *parent = nullptr);
    ~QtScheduler() override;

    Token schedule(std::chrono::milliseconds delay, std::function<void()> action) override;
    void cancel(Token token) override;

private:
    QHash<Token, QTimer *> m_timers;
    Token m_nextToken = 1;
};
