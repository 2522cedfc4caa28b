// The help panel lists every command with the key that triggers it now.

#include "views/shell/HelpPanelView.h"
#include "services/language/LanguageEnvironment.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Returns the key shown beside the row whose label key matches, scanning rows() in order; a
// missing row yields a marker that no real key equals, so the expectation fails instead of
// matching an empty key.
QString keyOf(const HelpPanelView &panel, const QString &labelKey)
{
    for (const auto &[key, label] : panel.rows()) {
        if (label == labelKey)
            return key;
    }
    return QStringLiteral("<no row>");
}

// One row to check: its label key and the key text expected beside it, where "—" means no key is
// bound.
struct RowCase {
    const char *label;
    const char *key;
};

class HelpPanelDefaultsTest : public testing::TestWithParam<RowCase> {
protected:
    // With an empty bundle, titles show their label keys, which the layout test relies on when it
    // matches QLabel text against labelKey.
    LanguageEnvironment language {LanguageBundle {}};
};

TEST_P(HelpPanelDefaultsTest, ShowsTheKeyWithoutOverrides)
{
    HelpPanelView panel(language, {});
    EXPECT_EQ(keyOf(panel, QLatin1String(GetParam().label)), QString::fromUtf8(GetParam().key));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, HelpPanelDefaultsTest,
    testing::Values(RowCase {"nav.goToParent", "u"}, RowCase {"nav.openSelection", "Enter"},
                    RowCase {"app.menu.newTab", "Ctrl+T"}, RowCase {"app.menu.closeTab", "Ctrl+W"},
                    RowCase {"help.command.selectTab", "Ctrl+1–9"},
                    RowCase {"app.menu.fileSearch", "Ctrl+F"},
                    RowCase {"help.command.settings", "Ctrl+,"}, RowCase {"nav.sortByName", "—"},
                    RowCase {"nav.sendToClaudeCode", "—"}));

TEST(HelpPanelBindingsTest, ARebindingShowsAtOnceAndAnUnboundCommandShowsADash)
{
    LanguageEnvironment language {LanguageBundle {}};
    HelpPanelView panel(language, {});
    // Each setBindings call replaces the previous map rather than adding to it.
    panel.setBindings(KeyBindingMap {{{QStringLiteral("goToParent"), QStringLiteral("p")}}});
    EXPECT_EQ(keyOf(panel, QStringLiteral("nav.goToParent")), QStringLiteral("p"));
    // "Back" takes "u": the parent command is left without a key.
    panel.setBindings(KeyBindingMap {{{QStringLiteral("goBack"), QStringLiteral("u")}}});
    EXPECT_EQ(keyOf(panel, QStringLiteral("nav.goBack")), QStringLiteral("u"));
    // The "p" binding from before is gone, so goToParent falls back to its default "u", which
    // goBack now holds, leaving it without a key.
    EXPECT_EQ(keyOf(panel, QStringLiteral("nav.goToParent")), QStringLiteral("—"));
    // An empty map restores every default.
    panel.setBindings({});
    EXPECT_EQ(keyOf(panel, QStringLiteral("nav.goToParent")), QStringLiteral("u"));
}

TEST(HelpPanelLayoutTest, IsExactlyTheFixedWidthAndListsTheWholeCatalogue)
{
    LanguageEnvironment language {LanguageBundle {}};
    HelpPanelView panel(language, {});
    EXPECT_EQ(panel.minimumWidth(), HelpPanelView::kWidth);
    EXPECT_EQ(panel.maximumWidth(), HelpPanelView::kWidth);
    // The whole catalogue is 41 rows, so adding or removing a command must change this count.
    EXPECT_EQ(panel.rows().size(), 41);
}

TEST(HelpPanelLayoutTest, EveryKeyEndsBeforeItsTitleAndTheTitlesLineUp)
{
    LanguageEnvironment language {LanguageBundle {}};
    HelpPanelView panel(language, {});
    // Showing the panel and waiting for it to be exposed gives the labels real geometry to
    // measure.
    panel.resize(HelpPanelView::kWidth, 600);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    std::optional<int> titlesLeft;
    for (const auto &[key, labelKey] : panel.rows()) {
        QLabel *keyLabel = nullptr;
        QLabel *title = nullptr;
        for (QLabel *label : panel.findChildren<QLabel *>()) {
            // Several rows share key text such as "—", so only the first match is kept.
            if (label->text() == key && !keyLabel)
                keyLabel = label;
            if (label->text() == labelKey)
                title = label;
        }
        ASSERT_TRUE(keyLabel && title) << labelKey.toStdString();
        // The right edge comes from the text's advance, not the label's width, since a label can
        // be wider than its text.
        const int keyRight = keyLabel->x() + keyLabel->fontMetrics().horizontalAdvance(key);
        // Requires a gap of more than 8 pixels between a key and its title.
        EXPECT_LT(keyRight + 8, title->x()) << key.toStdString() << " " << labelKey.toStdString();
        // The first row's title sets the column that every later title must start at.
        if (!titlesLeft)
            titlesLeft = title->x();
        EXPECT_EQ(title->x(), *titlesLeft) << labelKey.toStdString();
    }
}

}  // namespace
