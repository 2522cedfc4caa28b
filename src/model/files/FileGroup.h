#pragma once

#include "model/files/FileItem.h"

#include <QList>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

// One section of a grouped file list. Never empty when built here.
struct FileGroup {
    // "__untagged", "folder", "file", a tag id or a kind text
    QString id;
    // A localisation key for the untagged, folder and file sections; the kind
    // text for kind sections; the tag id for tag sections.
    QString title;
    QList<FileItem> items;  // in the order the grouping function received them

    friend bool operator==(const FileGroup &, const FileGroup &) = default;

    using TagLookup = std::function<std::optional<QString>(const QString &url)>;

    // A group as the positions of its items in the list grouped: grouping
    // 100,000 items this way copies none of them.
    struct Section {
        QString id;
        QString title;
        std::vector<qsizetype> members;  // ascending

        friend bool operator==(const Section &, const Section &) = default;
    };
    // The item at a position of the list grouped.
    using ItemAt = std::function<const FileItem &(qsizetype position)>;

    // The groups below, as sections of a list of `count` items.
    static QList<Section> sectionsByTag(qsizetype count, const ItemAt &itemAt,
                                        const TagLookup &tagOf, const QStringList &paletteOrder);
    static QList<Section> sectionsByKind(qsizetype count, const ItemAt &itemAt);
    static QList<Section> sectionsByDirectory(qsizetype count, const ItemAt &itemAt);
    // The groups the sections stand for, their items copied.
    static QList<FileGroup> fromSections(const QList<Section> &sections, const ItemAt &itemAt);

    // The grouping functions take items already filtered and sorted; every item
    // lands in exactly one group and keeps its relative order.

    // One section per tag: palette tags in palette order, then tags outside the
    // palette in first-seen order, then the untagged items.
    static QList<FileGroup> groupedByTag(const QList<FileItem> &items, const TagLookup &tagOf,
                                         const QStringList &paletteOrder);
    // One section per kind text, kinds in localized standard order.
    static QList<FileGroup> groupedByKind(const QList<FileItem> &items);
    // Folders, then everything else.
    static QList<FileGroup> groupedByDirectory(const QList<FileItem> &items);
};
