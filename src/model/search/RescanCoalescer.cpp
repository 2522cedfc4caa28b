#include "model/search/RescanCoalescer.h"

#include "model/files/Paths.h"

namespace {

// Whether a rescan of `folder` covers `path`. The queue holds paths of the
// search index, which names items by their exact text.
bool covers(const QString &folder, const QString &path)
{
    return isPathUnder(path, folder, PathComparison::exact);
}

}  // namespace

void RescanCoalescer::enqueue(const QString &path)
{
    for (const QString &folder : std::as_const(pending)) {
        if (covers(folder, path))
            return;
    }
    pending.removeIf([&path](const QString &folder) { return covers(path, folder); });
    pending.append(path);
}
