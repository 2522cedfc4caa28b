#pragma once

#include <QByteArrayView>
#include <QStringView>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

// Where a path hangs in the search index's tree. "/" and a path without any
// "/" are top entries (their parent path is the path itself).
template<typename View>
struct PathSplit {
    View parent;
    View name;
    bool isTop = false;
};

// Where the last "/" of a path is, or -1. For UTF-8, memrchr: several times
// faster than lastIndexOf, and a warm start splits every stored path.
inline qsizetype lastSlash(QStringView path)
{
    return path.lastIndexOf(u'/');
}

inline qsizetype lastSlash(QByteArrayView path)
{
    const void *at = path.isEmpty() ? nullptr : memrchr(path.data(), '/', std::size_t(path.size()));
    return at ? static_cast<const char *>(at) - path.data() : -1;
}

template<typename View>
PathSplit<View> splitPathView(View path)
{
    const qsizetype at = lastSlash(path);
    if (at < 0 || (at == 0 && path.size() == 1))
        return {path, path, true};
    return {path.first(std::max<qsizetype>(at, 1)), path.sliced(at + 1), false};
}

inline PathSplit<QStringView> splitPath(QStringView path)
{
    return splitPathView(path);
}

inline PathSplit<QByteArrayView> splitPath(QByteArrayView path)
{
    return splitPathView(path);
}

// Inserting paths one after another resolves each parent folder from the
// chain of folders on the previous parent path, outermost first. This finds
// the folders of `parentPath` that the chain does not hold: their path
// lengths go to `levels`, innermost first, and the result is how many
// entries of the chain stay. The same text of the same length is the same
// folder, so the folders kept are those on the common prefix of the two
// paths. `chainLength(k)` is the path length of the chain's k-th folder.
template<typename ChainLength>
std::size_t unsharedLevels(QByteArrayView parentPath, QByteArrayView lastParentPath,
                           std::size_t chainSize, ChainLength chainLength,
                           std::vector<qsizetype> &levels)
{
    const qsizetype common = std::mismatch(parentPath.begin(), parentPath.end(),
                                           lastParentPath.begin(), lastParentPath.end())
                                 .first
        - parentPath.begin();
    levels.clear();
    std::size_t kept = chainSize;
    for (qsizetype length = parentPath.size();;) {
        if (length <= common) {
            while (kept > 0 && chainLength(kept - 1) > length)
                --kept;
            if (kept > 0 && chainLength(kept - 1) == length)
                return kept;
        }
        levels.push_back(length);
        const PathSplit split = splitPath(parentPath.first(length));
        if (split.isTop)
            return 0;
        length = split.parent.size();
    }
}
