#pragma once

// The body of every data-file fuzz target: arbitrary bytes must decode to a
// value or fail with JsonError, never crash or hang; and a decoded value must
// survive being written and read again (after one pass, since reading
// normalises some fields such as the mark glyph).

#include "model/datafiles/JsonError.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>
#include <type_traits>

// `decode` and `encode` are called as the program calls them, so a decoder
// may take further parameters with defaults (the settings decoder's fallback
// for palette names written by older versions).
template<typename Decode, typename Encode>
int fuzzDecoder(const std::uint8_t *data, std::size_t size, Decode decode, Encode encode)
{
    using Value = std::invoke_result_t<Decode, const QByteArray &>;
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    Value first;
    try {
        first = decode(bytes);
    } catch (const JsonError &) {
        return 0;
    }
    // What the program wrote it must read back: a JsonError here is a finding.
    const Value second = decode(encode(first));
    const Value third = decode(encode(second));
    if (!(second == third))
        std::abort();
    return 0;
}

#define ML_DECODER_FUZZER(decode, encode)                                                          \
    extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)              \
    {                                                                                              \
        return fuzzDecoder(                                                                        \
            data, size, [](const QByteArray &bytes) { return decode(bytes); },                     \
            [](const auto &value) { return encode(value); });                                      \
    }
