#pragma once

#include <QString>

// An item the Trash took.
struct TrashedItem {
    QString path;  // inside the Trash; empty when the Trash reports no location
    // Its record's DeletionDate as written ("2026-12-14T13:45:02", local time
    // to the second). Once the item has left the Trash, a later trash of an
    // item of the same path may take the same name there, but carries the
    // date of its own: the two together tell this trash from that one.
    QString recordDate;

    friend bool operator==(const TrashedItem &, const TrashedItem &) = default;
};
