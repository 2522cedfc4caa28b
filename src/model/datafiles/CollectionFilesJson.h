#pragma once

#include "model/lists/Bookmark.h"
#include "model/settings/FolderSettings.h"
#include "model/datafiles/TagStoreFile.h"
#include "model/lists/VisitHistoryEntry.h"

#include <QByteArray>

// The four collection files: "bookmark.json", "folder-settings.json",
// "tags.json" and "visit-history.json". Decoding throws JsonError with the
// first problem: a record without a required key (a bookmark's id, url or
// addedAt; a visit's url), a wrong type, an unknown sort key or direction.
// An absent or null payload reads as empty; unknown keys are ignored.
// Encoding throws JsonError only for a path that is not absolute.

BookmarkFile decodeBookmarkFile(const QByteArray &json);
QByteArray encodeBookmarkFile(const BookmarkFile &file);

FolderSettingsStoreFile decodeFolderSettingsStoreFile(const QByteArray &json);
QByteArray encodeFolderSettingsStoreFile(const FolderSettingsStoreFile &file);

TagStoreFile decodeTagStoreFile(const QByteArray &json);
QByteArray encodeTagStoreFile(const TagStoreFile &file);

VisitHistoryFile decodeVisitHistoryFile(const QByteArray &json);
QByteArray encodeVisitHistoryFile(const VisitHistoryFile &file);
