/*
 * Reads and writes the four collection files, which share one wrapper shape: a root object holding
 * "schemaVersion" and a payload under the key WrapperPayload names. decodeWrapper parses the
 * bytes, reads the version and passes the payload to a lambda that fills the caller's file struct
 * by reference. encodeWrapper writes the version first, then lets a lambda write the payload.
 * Bookmarks and visits are arrays of objects, while folder settings and tags are objects used as
 * maps from path to value. Every failure is a JsonError thrown by the reader or writer, and
 * nothing here catches it.
 */
#include "model/datafiles/CollectionFilesJson.h"

#include "model/datafiles/JsonReader.h"
#include "model/datafiles/JsonWriter.h"
#include "model/datafiles/WrapperPayload.h"

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Reads "schemaVersion" and hands the payload (when present and not null) to
// `readPayload`.
qint64 decodeWrapper(const QByteArray &json, QLatin1String payloadKey,
                     const std::function<void(const JsonValueView &)> &readPayload)
{
    // The version is read before the payload, so a bad "schemaVersion" fails the file before any
    // record is looked at.
    const JsonObjectView root = parseJsonObject(json);
    const qint64 version = root.schemaVersion();
    // An absent or null payload skips `readPayload`, leaving the caller's collection empty.
    if (const auto payload = root.value(payloadKey))
        readPayload(*payload);
    return version;
}

QByteArray encodeWrapper(qint64 version, QLatin1String payloadKey,
                         const std::function<void(JsonWriter &)> &writePayload)
{
    JsonWriter w;
    w.beginObject();
    w.key("schemaVersion"_L1).integer(version);
    // `writePayload` must write exactly one value: key() leaves the writer waiting for it, and
    // without one the object would close right after the colon.
    w.key(payloadKey);
    writePayload(w);
    w.endObject();
    return w.data();
}

FolderSettings decodeFolderSettings(const JsonObjectView &object)
{
    FolderSettings settings;
    // Each key is optional: an absent or null one leaves the value a default-constructed
    // FolderSettings holds.
    if (const auto v = object.value("columnLayout"_L1))
        settings.columnLayout = v->base64();
    if (const auto v = object.value("sortKey"_L1))
        settings.sortKey = v->enumeration<SortKey>();
    if (const auto v = object.value("sortDirection"_L1))
        settings.sortDirection = v->enumeration<SortDirection>();
    if (const auto v = object.value("dotFilesVisible"_L1))
        settings.dotFilesVisible = v->flag();
    return settings;
}

}  // namespace

BookmarkFile decodeBookmarkFile(const QByteArray &json)
{
    BookmarkFile file;
    file.schemaVersion
        = decodeWrapper(json, WrapperPayload::bookmarks, [&](const JsonValueView &payload) {
              for (const JsonValueView &element : payload.array()) {
                  const JsonObjectView object = element.object();
                  // Records keep the array's order. A missing key fails with its path, as in
                  // "bookmarks[1].url: missing", and an element that is not an object fails the
                  // same way.
                  file.bookmarks.append({object.required("id"_L1).uuid(),
                                         object.required("url"_L1).fileUrlPath(),
                                         object.required("addedAt"_L1).date()});
              }
          });
    return file;
}

QByteArray encodeBookmarkFile(const BookmarkFile &file)
{
    // Bookmarks are written in list order, each with all three keys, the url as a "file:" URL.
    return encodeWrapper(file.schemaVersion, WrapperPayload::bookmarks, [&](JsonWriter &w) {
        w.beginArray();
        for (const Bookmark &bookmark : file.bookmarks) {
            w.beginObject();
            w.key("id"_L1).uuid(bookmark.id);
            w.key("url"_L1).fileUrl(bookmark.url);
            w.key("addedAt"_L1).date(bookmark.addedAt);
            w.endObject();
        }
        w.endArray();
    });
}

FolderSettingsStoreFile decodeFolderSettingsStoreFile(const QByteArray &json)
{
    FolderSettingsStoreFile file;
    file.schemaVersion
        = decodeWrapper(json, WrapperPayload::folderSettings, [&](const JsonValueView &payload) {
              // Each member's key is a folder path taken as written, not a file URL, and its value
              // must be an object.
              for (const auto &[path, settings] : payload.object().members())
                  file.folders.insert(path, decodeFolderSettings(settings.object()));
          });
    return file;
}

QByteArray encodeFolderSettingsStoreFile(const FolderSettingsStoreFile &file)
{
    return encodeWrapper(file.schemaVersion, WrapperPayload::folderSettings, [&](JsonWriter &w) {
        w.beginObject();
        // QMap iterates its keys in sorted order, so the folders are written sorted by path
        // whatever order they were read in.
        for (auto it = file.folders.begin(); it != file.folders.end(); ++it) {
            w.key(it.key()).beginObject();
            // An absent layout is left out rather than written as null, while the other three
            // fields are always written.
            if (it->columnLayout)
                w.key("columnLayout"_L1).base64(*it->columnLayout);
            w.key("sortKey"_L1).enumeration(it->sortKey);
            w.key("sortDirection"_L1).enumeration(it->sortDirection);
            w.key("dotFilesVisible"_L1).flag(it->dotFilesVisible);
            w.endObject();
        }
        w.endObject();
    });
}

TagStoreFile decodeTagStoreFile(const QByteArray &json)
{
    TagStoreFile file;
    file.schemaVersion
        = decodeWrapper(json, WrapperPayload::tags, [&](const JsonValueView &payload) {
              // members() keeps null values, so a path mapped to null fails with "expected a text,
              // found null" instead of being skipped.
              for (const auto &[path, tag] : payload.object().members())
                  file.tags.insert(path, tag.text());
          });
    return file;
}

QByteArray encodeTagStoreFile(const TagStoreFile &file)
{
    return encodeWrapper(file.schemaVersion, WrapperPayload::tags, [&](JsonWriter &w) {
        w.beginObject();
        for (auto it = file.tags.begin(); it != file.tags.end(); ++it)
            w.key(it.key()).text(it.value());
        w.endObject();
    });
}

VisitHistoryFile decodeVisitHistoryFile(const QByteArray &json)
{
    VisitHistoryFile file;
    file.schemaVersion
        = decodeWrapper(json, WrapperPayload::visitHistory, [&](const JsonValueView &payload) {
              // Only "url" is read from each entry, and any other key is ignored.
              for (const JsonValueView &element : payload.array())
                  file.entries.append({element.object().required("url"_L1).fileUrlPath()});
          });
    return file;
}

QByteArray encodeVisitHistoryFile(const VisitHistoryFile &file)
{
    return encodeWrapper(file.schemaVersion, WrapperPayload::visitHistory, [&](JsonWriter &w) {
        w.beginArray();
        for (const VisitHistoryEntry &entry : file.entries) {
            w.beginObject();
            w.key("url"_L1).fileUrl(entry.url);
            w.endObject();
        }
        w.endArray();
    });
}
