/*
 * Tests the key-hint bar, which turns a list of hints (a key, a text-table key and an enabled
 * flag) into label pairs. The key is shown as typed in a monospaced caption font, and the text is
 * looked up in the current language. Each test builds the bar on an environment over an empty
 * LanguageBundle, so lookups miss and show the text key itself until a real bundle is set.
 * keyLabel and textLabel find a hint's two labels by its key.
 */
#include "views/common/KeyHintBarView.h"

#include "model/settings/AppLanguage.h"
#include "services/language/LanguageEnvironment.h"
#include "views/common/Style.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace {

using Hint = KeyHintBarView::Hint;

// Reads the colour a label draws its text in, which is how the dimmed and normal states are
// compared below.
QColor textColor(const QLabel *label)
{
    return label->palette().color(QPalette::WindowText);
}

class KeyHintBarViewTest : public testing::Test {
protected:
    LanguageEnvironment language {LanguageBundle()};
    KeyHintBarView bar {language};
};

TEST_F(KeyHintBarViewTest, AnEmptyListShowsNoTexts)
{
    bar.setHints({});
    EXPECT_TRUE(bar.findChildren<QLabel *>().isEmpty());
}

TEST_F(KeyHintBarViewTest, KeysAreShownVerbatimInTheMonospacedCaption)
{
    bar.setHints({{QStringLiteral("⌥↑↓"), QStringLiteral("hint.reorder"), true},
                  {QStringLiteral("esc"), QStringLiteral("hint.close"), true}});
    ASSERT_NE(bar.keyLabel(QStringLiteral("⌥↑↓")), nullptr);
    EXPECT_EQ(bar.keyLabel(QStringLiteral("⌥↑↓"))->text(), QStringLiteral("⌥↑↓"));
    EXPECT_EQ(bar.keyLabel(QStringLiteral("esc"))->text(), QStringLiteral("esc"));
    // The machine's fonts decide what the fixed-pitch family resolves to.
    EXPECT_EQ(bar.keyLabel(QStringLiteral("esc"))->font(), Style::monospaced(Style::caption()));
    EXPECT_EQ(bar.textLabel(QStringLiteral("esc"))->font(), Style::caption());
}

TEST_F(KeyHintBarViewTest, AMissingLabelKeyShowsTheKeyItself)
{
    bar.setHints({{QStringLiteral("⏎"), QStringLiteral("hint.notInAnyTable"), true}});
    EXPECT_EQ(bar.textLabel(QStringLiteral("⏎"))->text(), QStringLiteral("hint.notInAnyTable"));
}

TEST_F(KeyHintBarViewTest, ADisabledHintKeepsItsPlaceAndOnlyDims)
{
    const Hint move {QStringLiteral("↑↓"), QStringLiteral("hint.move"), true};
    Hint reorder {QStringLiteral("⌥↑↓"), QStringLiteral("hint.reorder"), false};
    bar.setHints({move, reorder});
    const QPalette palette = bar.palette();
    EXPECT_EQ(textColor(bar.keyLabel(QStringLiteral("⌥↑↓"))), Style::tertiary(palette));
    EXPECT_EQ(textColor(bar.textLabel(QStringLiteral("⌥↑↓"))), Style::tertiary(palette));
    EXPECT_EQ(textColor(bar.textLabel(QStringLiteral("↑↓"))), Style::secondary(palette));

    // Counting the labels before the second setHints shows that re-enabling a hint recolours its
    // labels in place, without adding or dropping any, and that the hint keeps its second
    // position.
    const QList<QLabel *> before = bar.findChildren<QLabel *>();
    reorder.isEnabled = true;
    bar.setHints({move, reorder});
    EXPECT_EQ(textColor(bar.keyLabel(QStringLiteral("⌥↑↓"))), Style::secondary(palette));
    EXPECT_EQ(bar.findChildren<QLabel *>().size(), before.size());
    EXPECT_EQ(bar.hints().at(1).key, QStringLiteral("⌥↑↓"));
}

TEST_F(KeyHintBarViewTest, LabelsFollowTheInterfaceLanguage)
{
    bar.setHints({{QStringLiteral("esc"), QStringLiteral("fda.restart.later"), true}});
    EXPECT_EQ(bar.textLabel(QStringLiteral("esc"))->text(), QStringLiteral("fda.restart.later"));
    // Swapping the bundle on the shared environment is enough: the bar updates its text labels
    // without another setHints call, while the key labels stay as typed.
    language.setBundle(LanguageEnvironment::bundleForLanguage(AppLanguage::ja));
    EXPECT_EQ(bar.textLabel(QStringLiteral("esc"))->text(), QStringLiteral("あとで"));
    EXPECT_EQ(bar.keyLabel(QStringLiteral("esc"))->text(), QStringLiteral("esc"));
}

}  // namespace
