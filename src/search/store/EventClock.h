#pragma once

#include <QtGlobal>

// The file-system event id of this moment, comparable with the ids the
// watcher gives its batches (wall-clock nanoseconds since the Unix epoch in
// the program). GUI thread.
class EventClock {
public:
    virtual ~EventClock() = default;

    virtual quint64 currentEventId() = 0;
};
