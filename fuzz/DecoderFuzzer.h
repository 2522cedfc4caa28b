#pragma once

// The body of every data-file fuzz target: arbitrary bytes must decode to a
// value or fail with JsonError, never crash or hang; and a decoded value must
// survive being written and read again (after one pass, since reading
// normalises some fields such as the mark glyph).

#include "model/datafiles/JsonError.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

template<typename Value>
int fuzzDecoder(const std::uint8_t *data, std::size_t size, Value (*decode)(const QByteArray &),
                QByteArray (*encode)(const Value &))
{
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
        return fuzzDecoder(data, size, decode, encode);                                            \
    }
