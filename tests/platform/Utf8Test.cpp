/*
 * Runs a table of byte sequences through isValidUtf8, isAscii and decodeUtf8Strictly, and each of
 * the three must agree with the row's expectations. Valid rows must decode to a string whose UTF-8
 * encoding gives back the same bytes. Invalid rows must yield no value.
 */
#include "platform/files/Utf8.h"
#include "support/LabeledRow.h"

#include <gtest/gtest.h>

namespace {

struct Utf8Case : LabeledRow {
    QByteArray bytes;
    bool valid;
    // Defaults to false, so only rows that set it expect isAscii to hold, and an invalid row never
    // does.
    bool ascii = false;
};

class Utf8Validity : public testing::TestWithParam<Utf8Case> { };

TEST_P(Utf8Validity, AcceptsOnlyWellFormedText)
{
    const Utf8Case &c = GetParam();
    EXPECT_EQ(isValidUtf8(c.bytes), c.valid);
    EXPECT_EQ(isAscii(c.bytes), c.ascii);
    const std::optional<QString> text = decodeUtf8Strictly(c.bytes);
    EXPECT_EQ(text.has_value(), c.valid);
    if (text) {
        // A round trip that changes any byte would mean the strict decoder quietly repaired or
        // replaced the input.
        EXPECT_EQ(text->toUtf8(), c.bytes);  // decoding loses nothing
    }
}

// The stray-in-a-second-word literal is split in two because a hex escape takes every hex digit
// that follows it. Written whole, the escape would swallow the next letter and produce a different
// row.
INSTANTIATE_TEST_SUITE_P(
    Sequences, Utf8Validity,
    testing::Values(
        Utf8Case {"empty", "", true, true}, Utf8Case {"ascii", "report.txt", true, true},
        // Past eight bytes, which are looked at a word at a time.
        Utf8Case {"longAscii", "/usr/share/doc/README", true, true},
        Utf8Case {"acrossAWord", "/usr/sh\xc3\xa9re/doc", true},
        Utf8Case {"strayAfterAWord", "/usr/share\x80", false},
        Utf8Case {"strayInASecondWord",
                  "/usr/sha/d\xff"
                  "c/x",
                  false},
        Utf8Case {"twoBytes", "caf\xc3\xa9", true},
        Utf8Case {"threeBytes", "\xe6\x97\xa5\xe6\x9c\xac", true},
        Utf8Case {"fourBytes", "\xf0\x9f\x98\x80", true},
        Utf8Case {"largestScalar", "\xf4\x8f\xbf\xbf", true},
        Utf8Case {"latin1Byte", "caf\xe9", false}, Utf8Case {"strayContinuation", "a\x80", false},
        Utf8Case {"truncated", "\xe6\x97", false}, Utf8Case {"overlongSlash", "\xc0\xaf", false},
        Utf8Case {"overlongThree", "\xe0\x80\xaf", false},
        Utf8Case {"surrogate", "\xed\xa0\x80", false},
        Utf8Case {"beyondUnicode", "\xf4\x90\x80\x80", false},
        Utf8Case {"badThirdByte", "\xe6\x97\x41", false}, Utf8Case {"invalidLead", "\xff", false}),
    rowName);

}  // namespace
