#pragma once

#include <QFrame>

#include <chrono>

class QLabel;
class Scheduler;

// A short confirmation floating over its parent ("Path copied"): one line of
// callout text in a capsule. Each showing restarts its one timer, so only the
// newest showing hides it. The owner places it (its size is the text's) and
// hears when it has hidden itself. The scheduler must outlive the toast.
class Toast final : public QFrame {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds defaultDuration {1500};

    Toast(Scheduler &scheduler, QWidget *parent = nullptr,
          std::chrono::milliseconds duration = defaultDuration);
    ~Toast() override;

    // Shows `text` (replacing the one shown) and hides the toast `duration`
    // after this call, whatever earlier showings asked.
    void showMessage(const QString &text);
    QString text() const;
    // Replaces the text shown (a new interface language) and keeps the timer.
    void setText(const QString &text);
    // Hides it at once; the pending timer goes.
    void dismiss();

Q_SIGNALS:
    // The timer of the newest showing ran out and the toast hid itself.
    void expired();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void cancelTimer();

    Scheduler &m_scheduler;
    std::chrono::milliseconds m_duration;
    QLabel *m_label;
    quint64 m_timer = 0;
};
