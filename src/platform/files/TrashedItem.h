#pragma once

#include <QDateTime>
#include <QString>

// An item the Trash took.
struct TrashedItem {
    QString path;  // inside the Trash; empty when the Trash reports no location
    // Its record's DeletionDate as written ("2026-12-14T13:45:02", local time
    // to the second, in the zone of whoever trashed it). Once the item has
    // left the Trash, a later trash of an item of the same path may take the
    // same name there, but carries the date of its own: the two together
    // tell this trash from that one.
    QString recordDate;
    // When the record's file was written (its modification time), of an item
    // read from the Trash; none of one just moved there. The Trash writes it
    // the moment it dates it: in an hour a daylight-saving change repeated,
    // or under another zone's clock, this tells which moment the date names
    // (momentOfStamp).
    QDateTime recordWritten;

    friend bool operator==(const TrashedItem &, const TrashedItem &) = default;
};
