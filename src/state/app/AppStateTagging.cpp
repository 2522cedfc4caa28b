/*
 * Computes colour-tag changes without touching any store: applyTag returns an updated copy of a
 * path-keyed tag map, and nextCycledTag picks the next cycling step from the targets' current
 * tags. Paths are looked up through pathKey and palette ids are compared with textEquals.
 */
#include "state/app/AppStateTagging.h"

#include "model/basics/Text.h"
#include "model/files/PathKeyedMap.h"

#include <algorithm>

QMap<QString, QString> applyTag(const QMap<QString, QString> &tags, const QList<QString> &targets,
                                const std::optional<QString> &paletteID)
{
    if (targets.isEmpty())
        return tags;
    QMap<QString, QString> result = tags;
    // allCarryIt is checked against the original map. For example, with targets a and b both
    // tagged red, applying red removes both tags; if b is blue instead, both become red.
    const bool allCarryIt
        = paletteID && std::all_of(targets.cbegin(), targets.cend(), [&](const QString &target) {
              const auto found = tags.constFind(pathKey(target));
              return found != tags.cend() && textEquals(*found, *paletteID);
          });
    for (const QString &target : targets) {
        if (!paletteID || allCarryIt)
            result.remove(pathKey(target));
        else
            result.insert(pathKey(target), *paletteID);
    }
    return result;
}

CycledTag nextCycledTag(const QList<std::optional<QString>> &currentTags,
                        const QList<QString> &paletteIDs)
{
    // With no targets or no palette entries, cycling leaves every tag as it is.
    if (currentTags.isEmpty() || paletteIDs.isEmpty())
        return KeepTags {};
    const std::optional<QString> &first = currentTags.first();
    const bool allSame = first
        && std::all_of(currentTags.cbegin(), currentTags.cend(),
                       [&](const std::optional<QString> &tag) {
                           return tag && textEquals(*tag, *first);
                       });
    // With palette [red, green]: all red gives green, all green gives RemoveTags, and mixed,
    // untagged or unknown ids give red.
    if (!allSame)
        return paletteIDs.first();
    const auto position = std::find_if(paletteIDs.cbegin(), paletteIDs.cend(),
                                       [&](const QString &id) { return textEquals(id, *first); });
    if (position == paletteIDs.cend())
        return paletteIDs.first();
    if (std::next(position) == paletteIDs.cend())
        return RemoveTags {};
    return *std::next(position);
}
