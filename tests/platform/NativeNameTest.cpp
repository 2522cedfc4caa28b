/*
 * Checks that native file names survive a round trip from bytes to text and back, including names
 * that are not valid UTF-8. Stray bytes are decoded into a form that differs from any valid text.
 * For display, each stray byte becomes one U+FFFD. The refuse check throws a SysError carrying
 * EILSEQ and the displayed path, and only does so for paths that hold decoded stray bytes.
 */
#include "platform/files/NativeName.h"
#include "platform/files/SysError.h"
#include "support/LabeledRow.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

// Each row gives the raw bytes, the expected displayed text, and whether the bytes contain
// anything invalid.
struct NameBytes : LabeledRow {
    QByteArray bytes;
    QString shown;
    bool undecodable;
};

class NativeNames : public testing::TestWithParam<NameBytes> { };

TEST_P(NativeNames, DecodeLosslesslyAndShowStrayBytesAsReplacementCharacters)
{
    const NameBytes &c = GetParam();
    const QString text = NativeName::decode(c.bytes);
    EXPECT_EQ(NativeName::encode(text), c.bytes);  // back to the very bytes
    EXPECT_EQ(NativeName::isUndecodable(text), c.undecodable);
    EXPECT_EQ(NativeName::shown(text), c.shown);
    // Only valid UTF-8 decodes exactly as QString::fromUtf8 does. Undecodable input keeps its
    // escape form instead.
    if (!c.undecodable) {
        EXPECT_EQ(text, QString::fromUtf8(c.bytes));
    }
}

// The rows fix how many U+FFFD characters appear: one per invalid byte. For example, the
// truncated, overlong, encoded-surrogate and beyond-Unicode rows show 2, 2, 3 and 4 U+FFFD
// characters for 2, 2, 3 and 4 bytes. A genuine U+FFFD in valid input is not counted as
// undecodable.
INSTANTIATE_TEST_SUITE_P(
    Names, NativeNames,
    testing::Values(
        NameBytes {"empty", "", "", false}, NameBytes {"ascii", "notes.txt", "notes.txt", false},
        NameBytes {"japanese", "\xe6\x97\xa5\xe6\x9c\xac", "日本", false},
        NameBytes {"emoji", "\xf0\x9f\x98\x80.png", "😀.png", false},
        NameBytes {"emojiOfTheEscapeRange", "\xf0\x9f\x92\x80.png", "💀.png", false},
        NameBytes {"replacementCharacter", "bad\xef\xbf\xbd", "bad\uFFFD", false},
        NameBytes {"strayByte", "bad\xff", "bad\uFFFD", true},
        NameBytes {"latin1", "r\xe9sum\xe9.txt", "r\uFFFDsum\uFFFD.txt", true},
        NameBytes {"truncatedAtTheEnd", "\xe6\x97", "\uFFFD\uFFFD", true},
        NameBytes {"truncatedBeforeText", "\xe6\x97x\xc3\xa9", "\uFFFD\uFFFDx\u00e9", true},
        NameBytes {"overlong", "\xc0\xaf", "\uFFFD\uFFFD", true},
        // The bytes of a surrogate itself, which the escape uses.
        NameBytes {"encodedSurrogate", "\xed\xb3\xbf", "\uFFFD\uFFFD\uFFFD", true},
        NameBytes {"beyondUnicode", "\xf4\x90\x80\x80", "\uFFFD\uFFFD\uFFFD\uFFFD", true}),
    rowName);

// The two names display identically, yet they stay distinct as text and encode back to different
// bytes.
TEST(NativeName, NamesThatReadAlikeStayTwoTexts)
{
    const QString undecodable = NativeName::decode("bad\xff");
    const QString valid = NativeName::decode("bad\xef\xbf\xbd");
    EXPECT_NE(undecodable, valid);
    EXPECT_EQ(NativeName::shown(undecodable), NativeName::shown(valid));
    EXPECT_NE(NativeName::encode(undecodable), NativeName::encode(valid));
}

// A path that holds a real U+FFFD passes, but one that holds a decoded stray byte throws.
TEST(NativeName, RefusesOnlyUndecodablePaths)
{
    EXPECT_NO_THROW(NativeName::refuse("rename", "/home/u/bad\uFFFD"));
    try {
        NativeName::refuse("rename", "/home/u/" + NativeName::decode("bad\xff"));
        FAIL() << "an undecodable path was not refused";
    } catch (const SysError &error) {
        EXPECT_EQ(error.code, EILSEQ);
        EXPECT_EQ(error.path, "/home/u/bad\uFFFD");  // shown, never the raw surrogate
    }
}

}  // namespace
