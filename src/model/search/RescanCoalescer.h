#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Folders waiting to be scanned again, never holding a folder together with
// one of its ancestors. Owned and mutated by one object on the GUI thread,
// which takes the first pending path when nothing is in flight, sets
// `inFlight` while it scans and clears it afterwards.
//
// Paths are absolute and standardized, and compared as exact text: on Linux
// a composed and a decomposed spelling are two different folders, and each
// needs its own rescan.
struct RescanCoalescer {
    QStringList pending;  // in the order they were accepted
    std::optional<QString> inFlight;

    // Requests a rescan of the folder at `path`. Nothing changes when a pending
    // folder already covers it (equal, or an ancestor); otherwise the pending
    // folders under it are dropped and it goes to the end. `inFlight` is not
    // consulted: a folder being scanned may have changed again since its scan
    // started.
    void enqueue(const QString &path);

    friend bool operator==(const RescanCoalescer &, const RescanCoalescer &) = default;
};
