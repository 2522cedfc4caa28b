/*
 * Tests sizeText in English and Japanese against a table of byte counts. Before formatting, each
 * helper sets the default locale that a run in that language would have. TearDown puts back the
 * locale captured when the fixture was built, so no other test sees it changed.
 */
#include "views/common/SizeText.h"

#include "model/settings/AppLanguage.h"
#include "services/language/LanguageEnvironment.h"
#include "support/LabeledRow.h"

#include <gtest/gtest.h>

namespace {

// Each language with the locale a run in it has, the locale restored after.
class SizeTextTest : public testing::Test {
protected:
    void TearDown() override { QLocale::setDefault(previous); }

    QString inEnglish(qint64 bytes)
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        return sizeText(english, bytes);
    }
    QString inJapanese(qint64 bytes)
    {
        QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
        return sizeText(japanese, bytes);
    }

    // A default-constructed QLocale is a copy of the default locale at the time the fixture is
    // built, so this is what TearDown restores.
    const QLocale previous;
    const LanguageEnvironment english {LanguageEnvironment::bundleForLanguage(AppLanguage::en)};
    const LanguageEnvironment japanese {LanguageEnvironment::bundleForLanguage(AppLanguage::ja)};
};

struct SizeCase : LabeledRow {
    qint64 bytes;
    const char *english;
    const char *japanese;
};

class SizeTexts
    : public SizeTextTest
    , public testing::WithParamInterface<SizeCase> { };

TEST_P(SizeTexts, CountBytesAndRoundLargerSizes)
{
    EXPECT_EQ(inEnglish(GetParam().bytes), QString::fromUtf8(GetParam().english));
    EXPECT_EQ(inJapanese(GetParam().bytes), QString::fromUtf8(GetParam().japanese));
}

// Below 1000 bytes the count is written out, singular only for 1. From 1000 up, sizes are decimal
// with one decimal place, so 1023 and 1024 both read 1.0 kB. 5,368,709,120 bytes is about 5.37 ×
// 10⁹, which is shown as 5.4 GB.
INSTANTIATE_TEST_SUITE_P(
    Sizes, SizeTexts,
    testing::Values(SizeCase {"empty", 0, "0 bytes", "0 バイト"},
                    SizeCase {"oneByteIsSingular", 1, "1 byte", "1 バイト"},
                    SizeCase {"twoBytes", 2, "2 bytes", "2 バイト"},
                    SizeCase {"lastCountedBytes", 999, "999 bytes", "999 バイト"},
                    SizeCase {"firstKilobyte", 1000, "1.0 kB", "1.0 KB"},
                    SizeCase {"decimalNotBinaryKilobytes", 1023, "1.0 kB", "1.0 KB"},
                    SizeCase {"binaryKilobyte", 1024, "1.0 kB", "1.0 KB"},
                    SizeCase {"oneDecimalPlace", 1536, "1.5 kB", "1.5 KB"},
                    SizeCase {"large", 5'368'709'120, "5.4 GB", "5.4 GB"}),
    rowName);

}  // namespace
