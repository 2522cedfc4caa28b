#pragma once

#include <QString>

// A data file this run does not overwrite: it could not be used, and could
// not be set aside either, so a save would lose what it holds. Whatever the
// user changes in its store is not saved until a later start can read it or
// set it aside.
struct UnsavedDataFile {
    enum class Reason {
        notAFile,  // a folder of its name, or something that cannot be examined
        unreadable,
        damaged,  // does not decode
        newerVersion,
        tooLarge,
    };

    QString path;
    Reason reason = Reason::damaged;

    friend bool operator==(const UnsavedDataFile &, const UnsavedDataFile &) = default;
};
