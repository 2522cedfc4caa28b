#pragma once

#include <QList>
#include <QMap>
#include <QString>

#include <optional>
#include <variant>

// The pure rules behind the colour-tag commands of the window. A tag map
// goes from path key (see model/PathKeyedMap.h) to palette id.

// The tag map after tagging the targets with `paletteID`, or untagging them
// when there is none. Tagging targets that all already carry exactly that id
// takes the tag off instead, so the same tag command toggles.
QMap<QString, QString> applyTag(const QMap<QString, QString> &tags, const QList<QString> &targets,
                                const std::optional<QString> &paletteID);

struct KeepTags {
    bool operator==(const KeepTags &) const = default;
};
struct RemoveTags {
    bool operator==(const RemoveTags &) const = default;
};
// What one step of tag cycling does: nothing, untag, or tag with that id.
using CycledTag = std::variant<KeepTags, RemoveTags, QString>;

// The next step of untagged -> first -> second -> ... -> last -> untagged for
// targets carrying `currentTags` (one entry per target, in target order).
// Mixed or absent tags start over at the first palette id.
CycledTag nextCycledTag(const QList<std::optional<QString>> &currentTags,
                        const QList<QString> &paletteIDs);
