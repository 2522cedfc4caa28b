#pragma once

#include <QByteArrayView>

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Finds one needle in many stretches of bytes. The name search spends most of
// a query here, scanning the folded bytes of every name, often stopping at a
// match in nearly every name: so the needle's first and last byte are spread
// over a vector once, and the search is inlined into its caller's loop. On
// x86-64 it tests 16 offsets at a time for those two bytes (SSE2, always
// present there) and compares the rest only where both agree.
class ByteFinder {
public:
    explicit ByteFinder(QByteArrayView needle)
        : m_needle(needle)
    {
#if defined(__SSE2__)
        if (!needle.isEmpty()) {
            m_first = _mm_set1_epi8(needle.front());
            m_last = _mm_set1_epi8(needle.back());
        }
#endif
    }

    // The offset of the needle's first occurrence that lies wholly within
    // bytes[from, to), or -1; an empty needle is found at `from`. The bytes
    // up to `readable` (at least `to`) may be read: a search within one of
    // many short stretches then tests all of its offsets in one step.
    qsizetype find(const char *bytes, qsizetype from, qsizetype to, qsizetype readable) const
    {
        const qsizetype k = m_needle.size();
        if (k == 0)
            return from <= to ? from : -1;
        const char *needle = m_needle.data();
        qsizetype i = from;
#if defined(__SSE2__)
        // Each step reads bytes[i ... i + 15] and bytes[i + k - 1 ... i + k + 14].
        for (; i + k <= to && i + k + 15 <= readable; i += 16) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes + i));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes + i + k - 1));
            unsigned mask = unsigned(_mm_movemask_epi8(
                _mm_and_si128(_mm_cmpeq_epi8(a, m_first), _mm_cmpeq_epi8(b, m_last))));
            // Only the offsets up to to - k start a match within the stretch.
            if (const qsizetype starts = to - k + 1 - i; starts < 16)
                mask &= (1u << starts) - 1;
            while (mask != 0) {
                const qsizetype at = i + __builtin_ctz(mask);
                if (k <= 2 || std::memcmp(bytes + at + 1, needle + 1, std::size_t(k - 2)) == 0)
                    return at;
                mask &= mask - 1;
            }
        }
#endif
        // The last offsets before the end of what may be read: testing them
        // one by one costs less than setting up a library search.
        for (; i + k <= to; ++i) {
            if (bytes[i] == needle[0] && bytes[i + k - 1] == needle[k - 1]
                && (k <= 2 || std::memcmp(bytes + i + 1, needle + 1, std::size_t(k - 2)) == 0))
                return i;
        }
        return -1;
    }

private:
    QByteArrayView m_needle;
#if defined(__SSE2__)
    __m128i m_first {};
    __m128i m_last {};
#endif
};
