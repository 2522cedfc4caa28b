/*
 * Lets GoogleTest print an IndexChange as its quoted path followed by the names of its set flags.
 */
#pragma once

#include "model/search/IndexChange.h"

#include <ostream>

// "path [created dir]", so a failing comparison of change lists reads.
inline void PrintTo(const IndexChange &change, std::ostream *out)
{
    *out << '"' << change.path.toStdString() << "\" [";
    const char *separator = "";
    for (const auto &[set, flag] : {std::pair {change.created, "created"},
                                    {change.removed, "removed"},
                                    {change.renamed, "renamed"},
                                    {change.mustRescanSubtree, "rescan"},
                                    {change.isDirectory, "dir"}}) {
        if (set) {
            *out << separator << flag;
            // The separator becomes a space only after the first flag is printed. A change with
            // created and dir prints "[created dir]", and one with no flags prints "[]".
            separator = " ";
        }
    }
    *out << ']';
}
