#pragma once

#include "model/files/SortKey.h"

#include <QByteArray>
#include <QList>

#include <variant>

// How every file list is presented: its grouping and its sort. One global
// value, kept in the user's settings (not among the data files).
struct ViewOptions {
    GroupKey groupKey = GroupKey::none;
    SortKey sortKey = SortKey::name;
    SortDirection sortDirection = SortDirection::ascending;
    // Carried along and written back; nothing reads its value.
    qint64 schemaVersion = 1;

    friend bool operator==(const ViewOptions &, const ViewOptions &) = default;
};

// One JSON object with all four keys, written like the data files.
QByteArray encodeViewOptions(const ViewOptions &options);
// Each key may be absent or null (its default); an unknown case or a wrong
// type throws JsonError.
ViewOptions decodeViewOptions(const QByteArray &json);

// One choice of the view-options popover.
struct ViewOptionsRow {
    struct ThumbnailPanel {
        friend bool operator==(const ThumbnailPanel &, const ThumbnailPanel &) = default;
    };
    std::variant<GroupKey, SortKey, SortDirection, ThumbnailPanel> choice;

    // The eleven rows in the popover's order: the four groupings, the four
    // sort fields, the two directions, the thumbnail panel.
    static const QList<ViewOptionsRow> &allRows();

    // Whether the popover shows the row as chosen: the options' value for the
    // three option rows, the panel's visibility for the thumbnail row.
    bool isSelected(const ViewOptions &options, bool thumbnailPanelVisible) const;

    friend bool operator==(const ViewOptionsRow &, const ViewOptionsRow &) = default;
};
