#include "model/search/RescanCoalescer.h"

namespace {

// Whether `folder` covers `path`: equal to it, or an ancestor at a "/"
// boundary (so "/a" covers "/a/b" but not "/ab"). The root covers every
// absolute path.
bool covers(const QString &folder, const QString &path)
{
    if (folder == path)
        return true;
    if (folder == QLatin1String("/"))
        return path.startsWith(QLatin1Char('/'));
    return path.size() > folder.size() && path.startsWith(folder)
        && path.at(folder.size()) == QLatin1Char('/');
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
