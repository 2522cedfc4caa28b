/*
 * Merges change reports, keeping names in the order they were first seen.
 */
#include "platform/watching/DirectoryChange.h"

#include <QSet>

void DirectoryChange::merge(const DirectoryChange &other)
{
    wholeFolder = wholeFolder || other.wholeFolder;
    // Holds the names already present, so repeats within other are skipped too.
    QSet<QString> known(names.cbegin(), names.cend());
    for (const QString &name : other.names) {
        if (!known.contains(name)) {
            known.insert(name);
            names.append(name);
        }
    }
}
