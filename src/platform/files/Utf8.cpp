/*
 * Checks bytes for pure ASCII or for well-formed UTF-8, reading eight bytes at a time where it
 * can. It decodes only input that passes the check.
 */
#include "platform/files/Utf8.h"

#include <cstring>

namespace {

// The top bit of each of eight bytes; any of them set marks a byte of 0x80 or above.
constexpr quint64 highBits = 0x8080808080808080ull;

}  // namespace

bool isAscii(QByteArrayView bytes)
{
    const char *p = bytes.data();
    const char *const end = p + bytes.size();
    quint64 any = 0;
    // All words are ORed together, so a high bit anywhere survives to the final test. memcpy reads
    // a word without needing aligned input.
    for (; end - p >= 8; p += 8) {
        quint64 word;
        std::memcpy(&word, p, 8);
        any |= word;
    }
    for (; p < end; ++p)
        any |= quint8(*p);
    return (any & highBits) == 0;
}

bool isValidUtf8(QByteArrayView bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const auto *end = p + bytes.size();
    while (p < end) {
        // Names and paths are mostly ASCII: skip it eight bytes at a time.
        quint64 word;
        // The comma operator copies the word, then tests it. This path is only tried while eight
        // bytes remain.
        if (end - p >= 8 && (std::memcpy(&word, p, 8), (word & highBits) == 0)) {
            p += 8;
            continue;
        }
        const unsigned char lead = *p;
        if (lead < 0x80) {
            ++p;
            continue;
        }
        // The allowed range of the second byte narrows for the leads where
        // it rules out overlong forms, surrogates and values past U+10FFFF.
        int length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        // Leads 0x80–0xC1 and 0xF5 up are rejected in the else branch. 0xC0 and 0xC1 could only
        // begin overlong forms.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            // 0xE0 needs a second byte of at least 0xA0, or the form is overlong. 0xED allows at
            // most 0x9F, so ED A0 80 (U+D800, a surrogate) fails.
            if (lead == 0xE0)
                low = 0xA0;
            else if (lead == 0xED)
                high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            // 0xF0 needs at least 0x90, or the form is overlong. 0xF4 allows at most 0x8F, keeping
            // values at or below U+10FFFF.
            if (lead == 0xF0)
                low = 0x90;
            else if (lead == 0xF4)
                high = 0x8F;
        } else {
            return false;
        }
        // The length is checked before p[1] is read, so a truncated sequence at the end is refused
        // without reading past it.
        if (end - p < length || p[1] < low || p[1] > high)
            return false;
        // The remaining bytes must each be continuation bytes of the form 10xxxxxx.
        for (int i = 2; i < length; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return false;
        }
        p += length;
    }
    return true;
}

std::optional<QString> decodeUtf8Strictly(QByteArrayView bytes)
{
    // The input is validated first because QString::fromUtf8 substitutes replacement characters
    // rather than reporting bad input.
    if (!isValidUtf8(bytes))
        return std::nullopt;
    return QString::fromUtf8(bytes);
}
