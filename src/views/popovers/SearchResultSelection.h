#pragma once

#include "model/search/SearchHit.h"

#include <QList>
#include <QString>

#include <optional>

// The search view keeps its selection by path, so that a refresh that
// reorders the hits leaves the same file selected.

// The hit whose path is `selected`; none when no hit has it.
std::optional<SearchHit> selectedSearchHit(const std::optional<QString> &selected,
                                           const QList<SearchHit> &hits);

// The path after Up (-1) or Down (+1), wrapping at the ends; without a
// listed selection Up takes the last hit and Down the first. None without
// hits.
std::optional<QString> steppedSearchSelection(const std::optional<QString> &selected, int step,
                                              const QList<SearchHit> &hits);
