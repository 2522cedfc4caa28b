#include "model/files/FileGroup.h"

#include <QHash>
#include <QSet>

#include <algorithm>

QList<FileGroup> FileGroup::groupedByTag(const QList<FileItem> &items, const TagLookup &tagOf,
                                         const QStringList &paletteOrder)
{
    QHash<QString, QList<FileItem>> buckets;  // keyed by NFC tag id
    QHash<QString, QString> spelling;  // NFC key -> the tag id as first seen
    QStringList firstSeen;
    QList<FileItem> untagged;
    for (const FileItem &item : items) {
        const std::optional<QString> tag = tagOf(item.url);
        if (!tag) {
            untagged.append(item);
            continue;
        }
        const QString key = nfc(*tag);
        auto bucket = buckets.find(key);
        if (bucket == buckets.end()) {
            bucket = buckets.insert(key, {});
            spelling.insert(key, *tag);
            firstSeen.append(key);
        }
        bucket->append(item);
    }

    QStringList order;
    QSet<QString> placed;
    auto place = [&](const QString &key) {
        if (buckets.contains(key) && !placed.contains(key)) {
            placed.insert(key);
            order.append(key);
        }
    };
    for (const QString &id : paletteOrder)
        place(nfc(id));
    for (const QString &key : std::as_const(firstSeen))
        place(key);

    QList<FileGroup> groups;
    groups.reserve(order.size() + 1);
    for (const QString &key : std::as_const(order)) {
        const QString id = spelling.value(key);
        groups.append(FileGroup {id, id, buckets.value(key)});
    }
    if (!untagged.isEmpty()) {
        groups.append(FileGroup {QStringLiteral("__untagged"),
                                 QStringLiteral("viewOptions.group.untagged"), untagged});
    }
    return groups;
}

QList<FileGroup> FileGroup::groupedByKind(const QList<FileItem> &items)
{
    QHash<QString, QList<FileItem>> buckets;  // keyed by NFC kind text
    QStringList kinds;  // as first seen
    for (const FileItem &item : items) {
        const QString key = nfc(item.kind);
        auto bucket = buckets.find(key);
        if (bucket == buckets.end()) {
            bucket = buckets.insert(key, {});
            kinds.append(item.kind);
        }
        bucket->append(item);
    }
    std::sort(kinds.begin(), kinds.end(), [](const QString &a, const QString &b) {
        return localizedStandardCompare(a, b) < 0;
    });

    QList<FileGroup> groups;
    groups.reserve(kinds.size());
    for (const QString &kind : std::as_const(kinds))
        groups.append(FileGroup {kind, kind, buckets.value(nfc(kind))});
    return groups;
}

QList<FileGroup> FileGroup::groupedByDirectory(const QList<FileItem> &items)
{
    QList<FileItem> folders;
    QList<FileItem> files;
    for (const FileItem &item : items)
        (item.isDirectory ? folders : files).append(item);

    QList<FileGroup> groups;
    if (!folders.isEmpty()) {
        groups.append(FileGroup {QStringLiteral("folder"),
                                 QStringLiteral("viewOptions.group.folders"), folders});
    }
    if (!files.isEmpty()) {
        groups.append(
            FileGroup {QStringLiteral("file"), QStringLiteral("viewOptions.group.files"), files});
    }
    return groups;
}
