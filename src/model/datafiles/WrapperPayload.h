#pragma once

#include <QByteArray>
#include <QLatin1String>

// The key under which each data-file wrapper keeps its payload, beside
// "schemaVersion". The session is no wrapper: it carries its fields itself.
namespace WrapperPayload {
inline constexpr QLatin1String appSettings("settings");
inline constexpr QLatin1String bookmarks("bookmarks");
inline constexpr QLatin1String folderSettings("folders");
inline constexpr QLatin1String tags("tags");
inline constexpr QLatin1String visitHistory("entries");
}  // namespace WrapperPayload

// Whether `json`, a whole data file, holds a value other than null under
// the payload key `key`. The decoders read a missing payload as empty, as
// the format says; every save writes it, so a file without it was written
// by something else, and its content may sit under another key. Throws
// JsonError when `json` is not one JSON object.
bool hasWrapperPayload(const QByteArray &json, QLatin1String key);
