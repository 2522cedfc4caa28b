#pragma once

#include <QString>

#include <memory>

class Clock;
class SearchIndexDatabase;

// Opens the index database at `path` for the store. The database is a cache,
// so a damaged one is never patched: a file that is not a database, is torn
// (shorter than its own header says) or holds tables of another layout is
// set aside as its name + ".broken-" + stamp (the UTC time as
// 2026-01-02T03-04-05Z; its "-wal" and "-shm" files likewise), logged at
// error level, and a new database is made in its place, which the next
// crawl fills. Once it is set aside, the older ones (each as large as the
// index) are removed, so only the newest stays. When no database can be had
// there (a folder stands at the path, its folder cannot be written), that is
// logged and none is returned: the index then lives in memory for the run.
std::unique_ptr<SearchIndexDatabase> openIndexDatabase(const QString &path, const Clock &clock);
