#pragma once

#include "model/files/PathMapping.h"
#include "model/files/Paths.h"
#include "model/basics/Text.h"

#include <QMap>
#include <QString>

#include <optional>

// Rules of the maps keyed by path (folder settings, tags): a key is the
// standardized path in canonical composition, so a composed and a decomposed
// spelling of the same path find the same entry.

inline QString pathKey(const QString &path)
{
    return nfc(standardizedPath(path));
}

// The map with every key made a path key. Where two keys become one, the
// later in key order wins.
template<typename T>
QMap<QString, T> withPathKeys(const QMap<QString, T> &map)
{
    QMap<QString, T> result;
    for (auto it = map.begin(); it != map.end(); ++it)
        result.insert(pathKey(it.key()), it.value());
    return result;
}

// The map after renames and moves: each key follows the first mapping that
// applies to it. None when no mapping applied to any key (a mapping onto the
// same path counts as applying).
//
// Where a moved entry lands on a key that an unmoved entry holds, the moved
// one wins: the item now at that path is the moved item. Where two moved
// entries land on one key, the one earlier in key order wins. Either way the
// outcome never depends on the map's storage order.
template<typename T>
std::optional<QMap<QString, T>> remappedPathKeys(const QMap<QString, T> &map,
                                                 const QList<PathMapping> &mappings)
{
    QMap<QString, T> result;
    QMap<QString, T> moved;
    bool changed = false;
    for (auto it = map.begin(); it != map.end(); ++it) {
        if (const std::optional<QString> to = remappedPath(it.key(), mappings)) {
            changed = true;
            const QString key = pathKey(*to);
            if (!moved.contains(key))
                moved.insert(key, it.value());
        } else {
            result.insert(it.key(), it.value());
        }
    }
    if (!changed)
        return std::nullopt;
    for (auto it = moved.begin(); it != moved.end(); ++it)
        result.insert(it.key(), it.value());
    return result;
}
