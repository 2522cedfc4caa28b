#pragma once

#include <QByteArrayView>

#include <algorithm>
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
        // Steps whose 16 offsets all start within the stretch first, in a
        // tight loop: a pass over many names spends its time here.
        for (; i + k + 15 <= to; i += 16) {
            for (unsigned mask = startsIn16(bytes + i); mask != 0; mask &= mask - 1) {
                const qsizetype at = i + __builtin_ctz(mask);
                if (k <= 2 || std::memcmp(bytes + at + 1, needle + 1, std::size_t(k - 2)) == 0)
                    return at;
            }
        }
        // Then one step for the offsets left, when it may read that far.
        if (i + k <= to && i + k + 15 <= readable) {
            // Only the offsets up to to - k start a match within the stretch.
            const unsigned mask = startsIn16(bytes + i) & ((1u << (to - k + 1 - i)) - 1);
            for (unsigned rest = mask; rest != 0; rest &= rest - 1) {
                const qsizetype at = i + __builtin_ctz(rest);
                if (k <= 2 || std::memcmp(bytes + at + 1, needle + 1, std::size_t(k - 2)) == 0)
                    return at;
            }
            return -1;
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

    // The same for a stretch that is most likely shorter than 32 bytes (a
    // name): 32 offsets a step, inlined.
    Q_ALWAYS_INLINE qsizetype findShort(const char *bytes, qsizetype from, qsizetype to,
                                        qsizetype readable) const
    {
#if defined(__SSE2__)
        const qsizetype k = m_needle.size();
        qsizetype i = from;
        for (; k > 0 && i + k <= to && i + k + 31 <= readable; i += 32) {
            quint32 mask = startsIn16(bytes + i) | (startsIn16(bytes + i + 16) << 16);
            if (const qsizetype starts = to - k + 1 - i; starts < 32)
                mask &= (quint32(1) << starts) - 1;
            for (; mask != 0; mask &= mask - 1) {
                const qsizetype at = i + __builtin_ctz(mask);
                if (k <= 2
                    || std::memcmp(bytes + at + 1, m_needle.data() + 1, std::size_t(k - 2)) == 0)
                    return at;
            }
        }
        if (i + k > to && k > 0)
            return -1;
        return find(bytes, i, to, readable);
#else
        return find(bytes, from, to, readable);
#endif
    }

    // Whether the needle occurs wholly within bytes[from, to), reading up to
    // `readable`: for a short stretch and a needle of one or two bytes,
    // without a branch on the bytes.
    Q_ALWAYS_INLINE bool contains(const char *bytes, qsizetype from, qsizetype to,
                                  qsizetype readable) const
    {
#if defined(__SSE2__)
        const qsizetype k = m_needle.size();
        const qsizetype starts = to - k + 1 - from;  // the offsets a match may start at
        if (k > 0 && k <= 2 && starts <= 32 && from + k + 31 <= readable) {
            const quint32 mask = startsIn16(bytes + from) | (startsIn16(bytes + from + 16) << 16);
            return (mask & ((quint64(1) << std::max<qsizetype>(starts, 0)) - 1)) != 0;
        }
#endif
        return findShort(bytes, from, to, readable) >= 0;
    }

private:
#if defined(__SSE2__)
    // Of the 16 offsets from `at`, as bits, those where the needle's first
    // and last bytes are.
    quint32 startsIn16(const char *at) const
    {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(at));
        const __m128i b
            = _mm_loadu_si128(reinterpret_cast<const __m128i *>(at + m_needle.size() - 1));
        return quint32(_mm_movemask_epi8(
            _mm_and_si128(_mm_cmpeq_epi8(a, m_first), _mm_cmpeq_epi8(b, m_last))));
    }
#endif

    QByteArrayView m_needle;
#if defined(__SSE2__)
    __m128i m_first {};
    __m128i m_last {};
#endif
};
