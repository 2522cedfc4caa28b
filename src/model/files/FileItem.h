#pragma once

#include "model/basics/Text.h"

#include <QDateTime>
#include <QHash>
#include <QString>

#include <optional>

// One entry of a folder. Identity is the path; selection and mark sets,
// cursors and anchors hold `id()`. The path is compared by its exact text:
// on Linux a composed and a decomposed spelling are two different files, so
// they must stay two items. Name and kind compare canonically.
struct FileItem {
    QString url;  // absolute, standardized path of the entry, exactly as listed
    // The last path component as shown. A name that is not valid UTF-8 shows
    // its stray bytes as U+FFFD; the path alone holds it exactly, so two such
    // names that read alike are still two items.
    QString name;
    bool isDirectory = false;  // also for a symbolic link that leads to a folder
    std::optional<qint64> size;  // bytes; none for folders
    std::optional<QDateTime> modificationDate;
    QString kind;  // display text: "Folder", "Plain Text", "PDF", ...

    const QString &id() const { return url; }

    friend bool operator==(const FileItem &a, const FileItem &b)
    {
        return a.isDirectory == b.isDirectory && a.size == b.size
            && a.modificationDate == b.modificationDate && a.url == b.url
            && textEquals(a.name, b.name) && textEquals(a.kind, b.kind);
    }
};

inline size_t qHash(const FileItem &item, size_t seed = 0)
{
    return qHashMulti(seed, item.url, nfc(item.name), item.isDirectory, item.size.value_or(-1),
                      item.size.has_value(),
                      item.modificationDate ? item.modificationDate->toMSecsSinceEpoch() : 0,
                      nfc(item.kind));
}

template<>
struct std::hash<FileItem> {
    size_t operator()(const FileItem &item) const noexcept { return qHash(item); }
};
