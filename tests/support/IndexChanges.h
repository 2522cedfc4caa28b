#pragma once

#include "model/search/IndexChange.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

// A change below `root` ("" names the root itself); `flags` names the set
// ones: "created removed renamed rescan dir".
inline IndexChange changeAt(const QString &root, const QString &relative, const QString &flags)
{
    const QStringList set = flags.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    IndexChange change;
    change.path = relative.isEmpty() ? root : root + QLatin1Char('/') + relative;
    change.created = set.contains(QLatin1String("created"));
    change.removed = set.contains(QLatin1String("removed"));
    change.renamed = set.contains(QLatin1String("renamed"));
    change.mustRescanSubtree = set.contains(QLatin1String("rescan"));
    change.isDirectory = set.contains(QLatin1String("dir"));
    return change;
}

// Relative paths with their flags, as above.
using ChangeSpecs = std::vector<std::pair<const char *, const char *>>;

inline QList<IndexChange> changesAt(const QString &root, const ChangeSpecs &specs)
{
    QList<IndexChange> changes;
    for (const auto &[relative, flags] : specs)
        changes.append(changeAt(root, QString::fromUtf8(relative), QString::fromUtf8(flags)));
    return changes;
}
