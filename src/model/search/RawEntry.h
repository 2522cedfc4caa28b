#pragma once

#include <QString>

// One entry found by the crawler.
struct RawEntry {
    QString url;  // absolute path of the entry, exactly as listed
    QString name;  // its last path component as listed
    bool isDirectory = false;
    // Set on a folder reported again (or, for the crawl root, reported at
    // all) because the crawl could not open or read it: what lies below it
    // is unknown, not gone. Nothing else of the entry is news.
    bool unreadable = false;

    friend bool operator==(const RawEntry &, const RawEntry &) = default;
};
