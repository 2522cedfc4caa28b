#pragma once

#include <QString>

// One entry found by the crawler.
struct RawEntry {
    QString url;  // absolute path of the entry, exactly as listed
    QString name;  // its last path component as listed
    bool isDirectory = false;

    friend bool operator==(const RawEntry &, const RawEntry &) = default;
};
