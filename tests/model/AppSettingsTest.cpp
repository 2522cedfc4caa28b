/*
 * Tests the value rules of the settings and session types. The mark glyph is normalized to its
 * first user-perceived character, or a check mark when the text is blank. A hex colour string is
 * classed as dark or not. A tag colour is looked up by palette id. The defaults are checked.
 * Equality compares texts canonically and covers every field. Session equality is shown to fail on
 * NaN.
 */
#include "model/settings/AppSettings.h"
#include "model/lists/Session.h"
#include "support/LabeledRow.h"

#include <gtest/gtest.h>

namespace {

struct GlyphCase : LabeledRow {
    QString given;
    QString expected;
};

class MarkGlyph : public testing::TestWithParam<GlyphCase> { };

// The static helper and the setter are checked against the same row, so setMarkGlyph must apply
// the same normalization.
TEST_P(MarkGlyph, IsTheFirstCharacterOrTheCheckMark)
{
    const GlyphCase &c = GetParam();
    EXPECT_EQ(AppSettings::normalizedMarkGlyph(c.given), c.expected);
    AppSettings settings;
    settings.setMarkGlyph(c.given);
    EXPECT_EQ(settings.markGlyph(), c.expected);
}

// Only all-blank text becomes "✓", whether tabs, no-break or ideographic spaces. "\n" counts as no
// blank and is kept, and " ab" keeps its leading space as the glyph. Whole clusters are kept: e
// plus U+0301, a joined emoji sequence, and a thumb with a skin-tone modifier.
INSTANTIATE_TEST_SUITE_P(
    Rules, MarkGlyph,
    testing::Values(
        GlyphCase {"empty", "", "✓"}, GlyphCase {"spacesOnly", "  ", "✓"},
        GlyphCase {"tabAndNoBreakSpace", "\t\u00a0", "✓"},
        GlyphCase {"ideographicSpace", "\u3000", "✓"}, GlyphCase {"lineBreakIsNoBlank", "\n", "\n"},
        GlyphCase {"firstOfTwo", "ab", "a"}, GlyphCase {"leadingSpaceIsTheGlyph", " ab", " "},
        GlyphCase {"combiningAccentStaysWithItsLetter", "e\u0301x", "e\u0301"},
        GlyphCase {"emojiSequenceIsOneCharacter", "\U0001F469\u200D\U0001F4BB!",
                   "\U0001F469\u200D\U0001F4BB"},
        GlyphCase {"skinToneModifier", "\U0001F44D\U0001F3FDx", "\U0001F44D\U0001F3FD"}),
    rowName);

struct DarkCase : LabeledRow {
    QString color;
    bool dark;
};

class DarkColor : public testing::TestWithParam<DarkCase> { };

TEST_P(DarkColor, FollowsTheLuminanceThreshold)
{
    EXPECT_EQ(isDarkColorHex(GetParam().color), GetParam().dark);
}

// Six hex digits count, with or without one leading "#". Any other length, a non-hex digit, a
// sign, two hashes or an empty string gives false. The threshold puts red #FF3B30 on the dark side
// and orange #FF9500 on the light side.
INSTANTIATE_TEST_SUITE_P(
    Colors, DarkColor,
    testing::Values(
        DarkCase {"midnight", "#2C3E50", true}, DarkCase {"red", "#FF3B30", true},
        DarkCase {"blue", "#3498DB", true}, DarkCase {"green", "#34C759", true},
        DarkCase {"orange", "#FF9500", false}, DarkCase {"silver", "#95A5A6", false},
        DarkCase {"withoutHash", "F1C40F", false}, DarkCase {"darkWithoutHash", "000000", true},
        DarkCase {"fiveDigits", "#00000", false}, DarkCase {"sevenDigits", "#0000000", false},
        DarkCase {"notHex", "#00000G", false}, DarkCase {"signedNumber", "#-00000", false},
        DarkCase {"twoHashes", "##000000", false}, DarkCase {"empty", "", false}),
    rowName);

// With repeated ids the first entry wins ("#111111"). An unknown id or a nullopt id gives nullopt.
TEST(PaletteColor, TakesTheFirstEntryWithTheId)
{
    const QList<TagPaletteEntry> palette = defaultTagPalette();
    EXPECT_EQ(paletteColorHex(QString("red"), palette), QString("#FF3B30"));
    EXPECT_EQ(paletteColorHex(QString("teal"), palette), std::nullopt);
    EXPECT_EQ(paletteColorHex(std::nullopt, palette), std::nullopt);

    const QList<TagPaletteEntry> doubled {{"x", "One", "#111111"}, {"x", "Two", "#222222"}};
    EXPECT_EQ(paletteColorHex(QString("x"), doubled), QString("#111111"));
}

// The default palette has seven entries, running from "red" to "#8E8E93". There are 18 noise
// exclusions, from "node_modules" to "~/Library". Key bindings start empty.
TEST(AppSettingsValue, DefaultsAreTheDocumentedOnes)
{
    const AppSettings settings = defaultAppSettings();
    EXPECT_EQ(settings.markGlyph(), QString("✓"));
    EXPECT_EQ(settings.markColorHex, std::nullopt);
    EXPECT_EQ(settings.terminalApp, TerminalApp::wezterm);
    EXPECT_EQ(settings.terminalOpenMode, TerminalOpenMode::newWindow);
    EXPECT_EQ(settings.language, std::nullopt);
    ASSERT_EQ(settings.tagPalette.size(), 7);
    EXPECT_EQ(settings.tagPalette.first().id, QString("red"));
    EXPECT_EQ(settings.tagPalette.last().colorHex, QString("#8E8E93"));
    ASSERT_EQ(settings.noiseExclusions.size(), 18);
    EXPECT_EQ(settings.noiseExclusions.first(), QString("node_modules"));
    EXPECT_EQ(settings.noiseExclusions.last(), QString("~/Library"));
    EXPECT_TRUE(settings.keyBindings.isEmpty());
    EXPECT_FALSE(settings.hasShownFullDiskAccessPrompt);
}

// Precomposed é and e followed by U+0301 compare equal, both in noiseExclusions and in key-binding
// values. Changing any single field afterwards breaks equality.
TEST(AppSettingsValue, ComparesTextsCanonicallyAndEveryField)
{
    AppSettings composed;
    composed.noiseExclusions = {"caf\u00e9"};
    composed.keyBindings.insert("goBack", "\u00e9");
    AppSettings decomposed;
    decomposed.noiseExclusions = {"cafe\u0301"};
    decomposed.keyBindings.insert("goBack", "e\u0301");
    EXPECT_EQ(composed, decomposed);

    AppSettings other = composed;
    other.hasShownFullDiskAccessPrompt = true;
    EXPECT_NE(composed, other);
    other = composed;
    other.markColorHex = QString("#E74C3C");
    EXPECT_NE(composed, other);
    other = composed;
    other.noiseExclusions.append("x");
    EXPECT_NE(composed, other);
}

// thumbnailPanelWidth is compared as a plain double, so a NaN width makes a session unequal even
// to itself.
TEST(SessionValue, NotANumberEqualsNothing)
{
    Session session;
    EXPECT_EQ(session, session);
    session.thumbnailPanelWidth = std::numeric_limits<double>::quiet_NaN();
    EXPECT_NE(session, session);
}

}  // namespace
