/*
 * Checks Color::fromHex and Color::hexString against tables of cases and a round trip. fromHex
 * must accept exactly six hexadecimal digits, in either case, with at most one leading '#', and
 * give an Rgb-spec color. hexString must write "#RRGGBB" in upper case from any valid color,
 * whatever its spec, leaving out opacity. It must return nullopt for an invalid color.
 */
#include "platform/images/ColorHex.h"
#include "model/files/IconSpec.h"
#include "support/LabeledRow.h"

#include <gtest/gtest.h>

namespace {

// One row: the input text and the rgb value it must give, or nullopt where the text must be
// refused. The label in the LabeledRow base names the instance through rowName.
struct FromHexCase : LabeledRow {
    QString code;
    std::optional<QRgb> expected;
};

class FromHex : public testing::TestWithParam<FromHexCase> { };

TEST_P(FromHex, ReadsSixHexadecimalDigits)
{
    const std::optional<QColor> color = Color::fromHex(GetParam().code);
    // Comparing has_value first guards the dereference of expected below.
    ASSERT_EQ(color.has_value(), GetParam().expected.has_value());
    if (color) {
        EXPECT_EQ(color->rgba(), *GetParam().expected);
        // Equal rgba values are not enough: the parsed color must carry the Rgb spec.
        EXPECT_EQ(color->spec(), QColor::Rgb);
    }
}

// "+FF800", "-00001" and "0x1234" are all six characters long, so the length alone cannot refuse
// them: each character has to be a plain hexadecimal digit. Fullwidth digits count as digits in
// Unicode and must still be refused.
INSTANTIATE_TEST_SUITE_P(
    Codes, FromHex,
    testing::Values(FromHexCase {"withHash", "#FF8000", qRgb(0xFF, 0x80, 0x00)},
                    FromHexCase {"withoutHash", "ff8000", qRgb(0xFF, 0x80, 0x00)},
                    FromHexCase {"lowerCase", "#abcdef", qRgb(0xAB, 0xCD, 0xEF)},
                    FromHexCase {"black", "#000000", qRgb(0, 0, 0)},
                    FromHexCase {"threeDigits", "#FFF", std::nullopt},
                    FromHexCase {"fiveDigits", "#FF800", std::nullopt},
                    FromHexCase {"sevenDigits", "#FF80001", std::nullopt},
                    FromHexCase {"notHexadecimal", "#GG0000", std::nullopt},
                    FromHexCase {"spaceAndFiveDigits", "# FF800", std::nullopt},
                    FromHexCase {"twoHashes", "##FF8000", std::nullopt},
                    FromHexCase {"plusSign", "+FF800", std::nullopt},
                    FromHexCase {"minusSign", "-00001", std::nullopt},
                    FromHexCase {"hexPrefix", "0x1234", std::nullopt},
                    FromHexCase {"fullwidthDigits", "#\uFF11\uFF11\uFF11\uFF11\uFF11\uFF11",
                                 std::nullopt},
                    FromHexCase {"empty", "", std::nullopt}),
    rowName);

struct HexStringCase : LabeledRow {
    QColor color;
    std::optional<QString> expected;
};

class HexString : public testing::TestWithParam<HexStringCase> { };

TEST_P(HexString, WritesUpperCaseDigits)
{
    EXPECT_EQ(Color::hexString(GetParam().color), GetParam().expected);
}

// Components are scaled by 255 and rounded. 0.2, 0.4 and 0.6 give 51, 102 and 153 (0x33, 0x66,
// 0x99). 0.5 gives 127.5, which rounds to 128 (0x80). Out-of-range components clamp: 1.5 gives FF
// and -0.25 gives 00.
INSTANTIATE_TEST_SUITE_P(
    Colors, HexString,
    testing::Values(HexStringCase {"white", QColor(Qt::white), "#FFFFFF"},
                    HexStringCase {"fractions", QColor::fromRgbF(0.2f, 0.4f, 0.6f), "#336699"},
                    HexStringCase {"halfRoundsAwayFromZero", QColor::fromRgbF(0.5f, 0.f, 0.f),
                                   "#800000"},
                    HexStringCase {"opacityNotWritten", QColor(0x12, 0x34, 0x56, 0x10), "#123456"},
                    HexStringCase {"fromHsv", QColor::fromHsv(120, 255, 255), "#00FF00"},
                    HexStringCase {"fromCmyk", QColor::fromCmyk(0, 255, 255, 0), "#FF0000"},
                    HexStringCase {"extendedComponentsClamped",
                                   QColor::fromRgbF(1.5f, -0.25f, 0.5f), "#FF0080"},
                    HexStringCase {"invalid", QColor(), std::nullopt}),
    rowName);

// hexString writes upper case, so only upper-case codes can come back unchanged.
TEST(ColorHex, UpperCaseCodesRoundTrip)
{
    QStringList codes {"#000000", "#FFFFFF", "#0A0B0C", "#7F8081"};
    // Every color code in both IconSpec tables must parse and round-trip, so a lower-case or
    // malformed entry there fails this test.
    for (const IconSpec &icon : IconSpec::iconsByExtension())
        codes.append(icon.colorHex);
    for (const IconSpec &icon : IconSpec::iconsByFileName())
        codes.append(icon.colorHex);
    for (const QString &code : codes) {
        const std::optional<QColor> color = Color::fromHex(code);
        // ASSERT stops on a code that will not parse, printing that code before it is
        // dereferenced.
        ASSERT_TRUE(color) << code.toStdString();
        EXPECT_EQ(Color::hexString(*color), code);
    }
}

}  // namespace
