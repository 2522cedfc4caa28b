#include "search/index/ByteSearch.h"

#include "search/index/ByteFinder.h"

#include <cstring>

qsizetype findBytes(QByteArrayView haystack, QByteArrayView needle)
{
    const qsizetype n = haystack.size();
    const qsizetype k = needle.size();
    if (k == 0)
        return 0;
    if (k > n)
        return -1;
    const char *hay = haystack.data();
    if (k == 1) {
        const void *hit = std::memchr(hay, needle[0], std::size_t(n));
        return hit ? static_cast<const char *>(hit) - hay : -1;
    }
    // Out of line, unlike the finder in a loop over names: this is called
    // once for a long stretch, where the call costs nothing.
    return ByteFinder(needle).find(hay, 0, n, n);
}
