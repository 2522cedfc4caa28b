#pragma once

// Timing a window's steps for the benchmarks that drive widgets: a step and
// the painting it causes, and the figures printed as "name<TAB>value".

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QtGlobal>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <optional>
#include <vector>

namespace widgetTiming {

using SteadyClock = std::chrono::steady_clock;

inline double msSince(SteadyClock::time_point start)
{
    return std::chrono::duration<double, std::milli>(SteadyClock::now() - start).count();
}

// The upper of the two middle values of an even count.
inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

inline double worst(const std::vector<double> &values)
{
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

inline void print(const char *name, double value)
{
    std::printf("%s\t%.2f\n", name, value);
    std::fflush(stdout);
}

inline void printCount(const char *name, long long count)
{
    std::printf("%s\t%lld\n", name, count);
    std::fflush(stdout);
}

// The processor time this thread has used: under load a steadier figure
// than the wall time, which counts the time other programs ran.
inline double threadProcessorMs()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
}

// A step and the painting it causes: the time until the event loop has
// nothing left to do for it.
inline double timed(const std::function<void()> &step)
{
    const auto start = SteadyClock::now();
    step();
    QCoreApplication::processEvents();
    return msSince(start);
}

// Notes when the watched widget paints.
class PaintWatch final : public QObject {
public:
    explicit PaintWatch(QWidget *widget) { widget->installEventFilter(this); }
    std::optional<SteadyClock::time_point> paintedAt;
    bool armed = false;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (armed && !paintedAt && event->type() == QEvent::Paint)
            paintedAt = SteadyClock::now();
        return false;
    }
};

// Lets the event loop work off what a step left queued (a relayout that
// asks for a repaint, a timer of no delay), for a bounded number of turns:
// the step that follows is then measured with its own work only.
inline void settle()
{
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    for (int turn = 0; turn < 50 && dispatcher->processEvents(QEventLoop::AllEvents); ++turn) { }
}

// Lets the event loop run until `done` holds, sleeping only while nothing
// happens (QTest::qWaitFor sleeps 10 ms between looks, which would land in
// the figures); stops the program when it does not within `limit`, since a
// figure would then be meaningless.
template<typename Done>
void waitFor(Done done, const char *what, std::chrono::milliseconds limit = std::chrono::minutes(1))
{
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.start(limit);
    while (!done()) {
        if (!deadline.isActive())
            qFatal("timed out waiting for %s", what);
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

}  // namespace widgetTiming
