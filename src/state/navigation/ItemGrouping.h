#pragma once

#include "model/files/FileGroup.h"
#include "model/files/SortKey.h"
#include "state/navigation/DisplayList.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// What a folder view's display list is made for: the listing (by its
// generation), the filter and the sort.
struct DisplayKey {
    quint64 itemsGeneration = 0;
    QString filterQuery;
    SortKey sortKey = SortKey::name;
    SortDirection sortDirection = SortDirection::ascending;

    friend bool operator==(const DisplayKey &, const DisplayKey &) = default;
};

// A display list in the groups of one group key, as positions into it; kept
// by the view while its key holds. Every cursor step walks the visible order:
// grouping 100,000 items (or asking for 100,000 tags) for each step would take
// frames.
struct ItemGrouping {
    struct Key {
        DisplayKey display;
        GroupKey group = GroupKey::none;
        // Only for a grouping by tag with a lookup.
        QStringList paletteTagIDs;
        quint64 tagsGeneration = 0;

        friend bool operator==(const Key &, const Key &) = default;
    };
    // The items' display positions, groups flattened, and per position in the
    // listing its place among them (-1: not shown): integers, to place a few
    // ids without reading the id of every item.
    struct Places {
        std::vector<qsizetype> displayPositions;
        std::vector<qint32> placeOfListingPosition;
    };

    Key key;
    DisplayList display;
    QList<FileGroup::Section> sections;
    // The items' ids, groups flattened; made when first asked for, as a
    // single cursor step or a one-item selection needs none of them.
    mutable std::optional<QStringList> ids;
    mutable std::optional<Places> places;

    // `display` grouped by `group`; one section of every item when
    // ungrouped, none for no items.
    static ItemGrouping make(Key key, DisplayList display, const FileGroup::TagLookup &tagOf,
                             const QStringList &paletteTagIDs);

    const QStringList &visibleIDs() const;
    const Places &itemPlaces() const;
    QList<FileGroup> groups() const;
    // Whether `id` is shown, and the first and last item shown.
    bool contains(const QString &id) const;
    const FileItem *first() const;
    const FileItem *last() const;
};
