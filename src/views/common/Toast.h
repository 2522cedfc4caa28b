#pragma once

#include <QFrame>
#include <QStringList>

#include <chrono>

class QGraphicsOpacityEffect;
class QLabel;
class Scheduler;

// A short confirmation floating over its parent ("Path copied"): callout text
// in a capsule. Each showing restarts its one timer, so only the newest
// showing hides it. The owner places it (its size is the text's, no wider
// than the limit the owner gives) and hears when it has hidden itself. It slides up from below its
// place and fades in, 0.2 s ease-in-out, and leaves the same way, so that it is gone `duration`
// after the showing. The scheduler must outlive the toast.
class Toast final : public QFrame {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds defaultDuration {1500};
    static constexpr std::chrono::milliseconds slideDuration {200};
    // How far below its place it starts and ends.
    static constexpr int slideDistance = 16;
    static constexpr int maxLines = 6;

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
    // The widest it may be: the room its owner has for it. A longer text
    // wraps, at word boundaries where it can and anywhere where it must (a
    // long name); one that would still take more than `maxLines` lines is cut
    // in its middle, so that the beginning and the end of the sentence stay.
    // The size follows at once; the owner places it again.
    void setWidthLimit(int width);
    // What it shows, line by line.
    QStringList lines() const;
    // Fits it to the width of `room` (in its parent's coordinates) less the
    // toasts' inset at the sides, and stands it in the room's middle on the
    // room's lower edge.
    void standIn(const QRect &room);
    // How far it has come in: 0 out of sight, 1 at rest in its place.
    qreal presence() const { return m_presence; }

Q_SIGNALS:
    // The timer of the newest showing ran out and the toast hid itself.
    void expired();

protected:
    void paintEvent(QPaintEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    enum class Phase { hidden, entering, resting, leaving };

    void cancelTimer();
    void scheduleNext(std::chrono::milliseconds delay, void (Toast::*step)());
    void stepIn();
    void stepOut();
    void startLeaving();
    void setPresence(qreal presence);
    void fit();

    Scheduler &m_scheduler;
    std::chrono::milliseconds m_duration;
    QLabel *m_label;
    QString m_text;
    int m_widthLimit = QWIDGETSIZE_MAX;
    QGraphicsOpacityEffect *m_fade;
    quint64 m_timer = 0;
    Phase m_phase = Phase::hidden;
    qreal m_presence = 0;
    std::chrono::milliseconds m_elapsed {0};  // into the current slide
    std::chrono::milliseconds m_shownFor {0};  // since the newest showing, while entering
    QPoint m_place;  // where the owner put it
    bool m_sliding = false;  // the move is the slide's, not the owner's
};
