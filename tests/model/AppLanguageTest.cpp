/*
 * Tests the language rules. AppLanguage has exactly two raw codes, and only those exact strings
 * parse back. languageCode reduces a locale identifier to its first lowercased piece.
 * effectiveLanguage takes an explicit choice if there is one, else looks only at the first
 * preferred system language, and falls back to English. Each table row is a LabeledRow named
 * through rowName.
 */
#include "model/settings/AppLanguage.h"
#include "support/LabeledRow.h"

#include <gtest/gtest.h>

namespace {

TEST(AppLanguage, RawValuesAreExactLowerCaseCodes)
{
    EXPECT_EQ(allCases<AppLanguage>(), (std::array {AppLanguage::ja, AppLanguage::en}));
    EXPECT_EQ(rawValue(AppLanguage::ja), "ja");
    EXPECT_EQ(rawValue(AppLanguage::en), "en");
    EXPECT_EQ(fromRawValue<AppLanguage>("ja"), AppLanguage::ja);
    EXPECT_EQ(fromRawValue<AppLanguage>("en"), AppLanguage::en);
    // Parsing is strict: other letter case, empty text, a region suffix, an unknown code or a
    // leading space all give nullopt.
    for (const char *other : {"JA", "En", "", "ja-JP", "fr", " ja"})
        EXPECT_EQ(fromRawValue<AppLanguage>(other), std::nullopt) << other;
    EXPECT_EQ(supportedLanguageCodes(), (QSet<QString> {"ja", "en"}));
}

// One languageCode row: the identifier handed in and the code expected back.
struct CodeCase : LabeledRow {
    QString identifier;
    QString expected;
};

class LanguageCode : public testing::TestWithParam<CodeCase> { };

TEST_P(LanguageCode, IsTheFirstPieceLowerCased)
{
    EXPECT_EQ(languageCode(GetParam().identifier), GetParam().expected);
}

// Both "-" and "_" separate pieces, and empty pieces are skipped. So "-ja" gives "ja",
// "zh-Hant-TW" gives "zh", and "ja_JP.UTF-8" gives "ja". Text with no letters gives "".
INSTANTIATE_TEST_SUITE_P(
    Rules, LanguageCode,
    testing::Values(CodeCase {"dash", "ja-JP", "ja"}, CodeCase {"underscore", "ja_JP", "ja"},
                    CodeCase {"upperCase", "EN", "en"}, CodeCase {"script", "zh-Hant-TW", "zh"},
                    CodeCase {"leadingSeparator", "-ja", "ja"}, CodeCase {"empty", "", ""},
                    CodeCase {"onlySeparators", "-_-", ""},
                    CodeCase {"posixWithCodeset", "ja_JP.UTF-8", "ja"}),
    rowName);

// "_" yields a code that is not supported, so an identifier made only of separators can never
// select a language.
TEST(LanguageCode, SeparatorsOnlyGiveNoSupportedCode)
{
    EXPECT_FALSE(supportedLanguageCodes().contains(languageCode("_")));
}

// choice is nullopt when the user picked nothing; preferred is the system list in priority order.
struct EffectiveCase : LabeledRow {
    std::optional<AppLanguage> choice;
    QStringList preferred;
    AppLanguage expected;
};

class EffectiveLanguage : public testing::TestWithParam<EffectiveCase> { };

TEST_P(EffectiveLanguage, FollowsTheChoiceElseTheFirstPreferredLanguage)
{
    const EffectiveCase &c = GetParam();
    EXPECT_EQ(effectiveLanguage(c.choice, c.preferred), c.expected);
}

// onlyTheFirstCounts: {"fr-FR", "ja-JP"} gives English, because "fr" is unsupported and "ja" is
// never reached. An empty list, an empty identifier, "C", "C.UTF-8" and "POSIX" all give English.
INSTANTIATE_TEST_SUITE_P(
    Rules, EffectiveLanguage,
    testing::Values(
        EffectiveCase {"choiceBeatsSystem", AppLanguage::ja, {"en-US"}, AppLanguage::ja},
        EffectiveCase {
            "englishChoiceBeatsJapaneseSystem", AppLanguage::en, {"ja-JP"}, AppLanguage::en},
        EffectiveCase {"japaneseSystem", std::nullopt, {"ja-JP", "en-US"}, AppLanguage::ja},
        EffectiveCase {"posixJapanese", std::nullopt, {"ja_JP.UTF-8"}, AppLanguage::ja},
        EffectiveCase {"upperCaseJapanese", std::nullopt, {"JA"}, AppLanguage::ja},
        EffectiveCase {"englishSystem", std::nullopt, {"en-GB", "ja-JP"}, AppLanguage::en},
        EffectiveCase {"onlyTheFirstCounts", std::nullopt, {"fr-FR", "ja-JP"}, AppLanguage::en},
        EffectiveCase {"unsupportedGivesEnglish", std::nullopt, {"de"}, AppLanguage::en},
        EffectiveCase {"emptyList", std::nullopt, {}, AppLanguage::en},
        EffectiveCase {"emptyIdentifier", std::nullopt, {""}, AppLanguage::en},
        EffectiveCase {"cLocale", std::nullopt, {"C"}, AppLanguage::en},
        EffectiveCase {"cUtf8Locale", std::nullopt, {"C.UTF-8"}, AppLanguage::en},
        EffectiveCase {"posixLocale", std::nullopt, {"POSIX"}, AppLanguage::en}),
    rowName);

}  // namespace
