/*
 * Splits a list of items that is already filtered and sorted into groups by tag, by kind, or into
 * folders and files. Each grouping first builds Sections that hold only the positions of items,
 * read through an ItemAt accessor. fromSections then copies the items into FileGroups. The
 * grouped* wrappers run both steps over a QList through itemsOf. Tags and kinds are bucketed by
 * their NFC text, so a composed and a decomposed spelling share one section. Positions are pushed
 * in ascending order, so the members of every section stay ascending.
 */
#include "model/files/FileGroup.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace {

// The lambda holds a reference to `items`, so it must not outlive that list; the wrappers below
// use it only within one return expression.
FileGroup::ItemAt itemsOf(const QList<FileItem> &items)
{
    return [&items](qsizetype position) -> const FileItem & { return items.at(position); };
}

}  // namespace

QList<FileGroup::Section> FileGroup::sectionsByTag(qsizetype count, const ItemAt &itemAt,
                                                   const TagLookup &tagOf,
                                                   const QStringList &paletteOrder)
{
    // Example: "Café" seen composed and later decomposed lands in one bucket, and the section id
    // keeps the composed spelling because it was seen first.
    QHash<QString, std::vector<qsizetype>> buckets;  // keyed by NFC tag id
    QHash<QString, QString> spelling;  // NFC key -> the tag id as first seen
    QStringList firstSeen;
    std::vector<qsizetype> untagged;
    for (qsizetype position = 0; position < count; ++position) {
        const std::optional<QString> tag = tagOf(itemAt(position).url);
        if (!tag) {
            untagged.push_back(position);
            continue;
        }
        const QString key = nfc(*tag);
        auto bucket = buckets.find(key);
        if (bucket == buckets.end()) {
            bucket = buckets.insert(key, {});
            spelling.insert(key, *tag);
            firstSeen.append(key);
        }
        bucket->push_back(position);
    }

    QStringList order;
    QSet<QString> placed;
    // A key is appended only if some item carries it and it is not already placed. Palette ids
    // with no items therefore make no section, and a key repeated in the palette is placed once.
    auto place = [&](const QString &key) {
        if (buckets.contains(key) && !placed.contains(key)) {
            placed.insert(key);
            order.append(key);
        }
    };
    // Palette ids are normalised so that they match the bucket keys. Example: palette [red, blue]
    // with items tagged blue, green and red gives the order red, blue, green, then the untagged
    // items.
    for (const QString &id : paletteOrder)
        place(nfc(id));
    for (const QString &key : std::as_const(firstSeen))
        place(key);

    QList<Section> sections;
    // The extra slot is for the untagged section.
    sections.reserve(order.size() + 1);
    for (const QString &key : std::as_const(order)) {
        const QString id = spelling.value(key);
        // Each key appears once in `order`, so no bucket is moved from twice.
        sections.append(Section {id, id, std::move(buckets[key])});
    }
    // The untagged section is added only when some item has no tag, and it always comes last.
    if (!untagged.empty()) {
        sections.append(Section {QStringLiteral("__untagged"),
                                 QStringLiteral("viewOptions.group.untagged"),
                                 std::move(untagged)});
    }
    return sections;
}

QList<FileGroup::Section> FileGroup::sectionsByKind(qsizetype count, const ItemAt &itemAt)
{
    // Kinds are few: each item's text is compared with the last kind seen
    // before it is normalised and hashed.
    QHash<QString, std::vector<qsizetype>> buckets;  // keyed by NFC kind text
    QStringList kinds;  // as first seen
    QString lastKind;
    std::vector<qsizetype> *lastBucket = nullptr;
    for (qsizetype position = 0; position < count; ++position) {
        const QString &kind = itemAt(position).kind;
        // lastBucket is set only right after its find or insert, so no insert happens while it
        // points at an entry. Runs of the same raw kind text skip nfc and hashing altogether.
        if (!lastBucket || kind != lastKind) {
            const QString key = nfc(kind);
            auto bucket = buckets.find(key);
            if (bucket == buckets.end()) {
                bucket = buckets.insert(key, {});
                kinds.append(kind);
            }
            lastKind = kind;
            lastBucket = &*bucket;
        }
        lastBucket->push_back(position);
    }
    // Only the first-seen spellings are sorted. The buckets are then found again through their NFC
    // key.
    std::sort(kinds.begin(), kinds.end(), [](const QString &a, const QString &b) {
        return localizedStandardCompare(a, b) < 0;
    });

    QList<Section> sections;
    sections.reserve(kinds.size());
    for (const QString &kind : std::as_const(kinds))
        sections.append(Section {kind, kind, std::move(buckets[nfc(kind)])});
    return sections;
}

QList<FileGroup::Section> FileGroup::sectionsByDirectory(qsizetype count, const ItemAt &itemAt)
{
    // Folders come before files. An empty side makes no section, so the result has zero, one or
    // two sections.
    std::vector<qsizetype> folders;
    std::vector<qsizetype> files;
    for (qsizetype position = 0; position < count; ++position)
        (itemAt(position).isDirectory ? folders : files).push_back(position);

    QList<Section> sections;
    if (!folders.empty()) {
        sections.append(Section {QStringLiteral("folder"),
                                 QStringLiteral("viewOptions.group.folders"), std::move(folders)});
    }
    if (!files.empty()) {
        sections.append(Section {QStringLiteral("file"), QStringLiteral("viewOptions.group.files"),
                                 std::move(files)});
    }
    return sections;
}

// `itemAt` must read the same list the sections were built from; each position is copied out of
// it.
QList<FileGroup> FileGroup::fromSections(const QList<Section> &sections, const ItemAt &itemAt)
{
    QList<FileGroup> groups;
    groups.reserve(sections.size());
    for (const Section &section : sections) {
        QList<FileItem> members;
        members.reserve(qsizetype(section.members.size()));
        for (const qsizetype position : section.members)
            members.append(itemAt(position));
        groups.append(FileGroup {section.id, section.title, std::move(members)});
    }
    return groups;
}

QList<FileGroup> FileGroup::groupedByTag(const QList<FileItem> &items, const TagLookup &tagOf,
                                         const QStringList &paletteOrder)
{
    // itemsOf is called twice, and both lambdas refer to `items`, which outlives the whole
    // expression.
    return fromSections(sectionsByTag(items.size(), itemsOf(items), tagOf, paletteOrder),
                        itemsOf(items));
}

QList<FileGroup> FileGroup::groupedByKind(const QList<FileItem> &items)
{
    return fromSections(sectionsByKind(items.size(), itemsOf(items)), itemsOf(items));
}

QList<FileGroup> FileGroup::groupedByDirectory(const QList<FileItem> &items)
{
    return fromSections(sectionsByDirectory(items.size(), itemsOf(items)), itemsOf(items));
}
