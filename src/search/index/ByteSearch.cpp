#include "search/index/ByteSearch.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#if !defined(__SSE2__)
namespace {

qsizetype fallback(const char *hay, qsizetype n, const char *needle, qsizetype k)
{
    const void *hit = memmem(hay, std::size_t(n), needle, std::size_t(k));
    return hit ? static_cast<const char *>(hit) - hay : -1;
}

}  // namespace
#endif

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
#if defined(__SSE2__)
    const __m128i first = _mm_set1_epi8(needle[0]);
    const __m128i last = _mm_set1_epi8(needle[k - 1]);
    qsizetype i = 0;
    // Each step reads hay[i ... i + 15] and hay[i + k - 1 ... i + k + 14].
    for (; i + k + 15 <= n; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(hay + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(hay + i + k - 1));
        unsigned mask = unsigned(
            _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, first), _mm_cmpeq_epi8(b, last))));
        while (mask != 0) {
            const int bit = __builtin_ctz(mask);
            if (std::memcmp(hay + i + bit + 1, needle.data() + 1, std::size_t(k - 2)) == 0)
                return i + bit;
            mask &= mask - 1;
        }
    }
    // Fewer than 16 offsets are left (all of them, in most names): a
    // library search would cost more to set up than testing them.
    for (; i + k <= n; ++i) {
        if (hay[i] == needle[0] && hay[i + k - 1] == needle[k - 1]
            && std::memcmp(hay + i + 1, needle.data() + 1, std::size_t(k - 2)) == 0)
            return i;
    }
    return -1;
#else
    return fallback(hay, n, needle.data(), k);
#endif
}
