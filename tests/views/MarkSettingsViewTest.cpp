/*
 * Tests the mark settings view, which edits the mark glyph in one line edit and the mark colour
 * through checkable swatch buttons, and has a reset button. Each test works the widgets and checks
 * the field text, the checked swatch, the store's settings and the saved settings. Changes made
 * straight through the store must also show in the view. The fixture focuses the glyph field so
 * that typed keys reach it.
 */
#include "views/settings/MarkSettingsView.h"

#include "SettingsFixture.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

class MarkSettingsTest : public SettingsFixture {
protected:
    MarkSettingsTest()
    {
        showActive(view);
        glyph()->setFocus();
    }

    QLineEdit *glyph() const { return view.findChild<QLineEdit *>(); }
    // Only checkable buttons are counted, so the reset button is left out. The order follows
    // findChildren, with index 0 as the default colour.
    QList<QAbstractButton *> swatches() const
    {
        QList<QAbstractButton *> found;
        for (QAbstractButton *button : view.findChildren<QAbstractButton *>()) {
            if (button->isCheckable())
                found << button;
        }
        return found;
    }
    int checkedSwatch() const
    {
        const QList<QAbstractButton *> all = swatches();
        for (qsizetype i = 0; i < all.size(); ++i) {
            if (all.at(i)->isChecked())
                return int(i);
        }
        // -1 means no swatch is checked, as when the stored code matches none of them.
        return -1;
    }

    MarkSettingsView view {store, lang};
};

TEST_F(MarkSettingsTest, DefaultsShowTheCheckMarkInTheAccentColour)
{
    EXPECT_EQ(glyph()->text(), "✓");
    ASSERT_EQ(swatches().size(), 9);
    EXPECT_EQ(checkedSwatch(), 0);
    EXPECT_EQ(swatches().at(1)->toolTip(), "settings.mark.color.red");
}

TEST_F(MarkSettingsTest, TheFieldAlwaysShowsTheStoredGlyph)
{
    QTest::keyClick(glyph(), Qt::Key_End);
    type("a");  // after the glyph: the store keeps the first character
    EXPECT_EQ(glyph()->text(), "✓");
    EXPECT_EQ(store.settings().markGlyph(), "✓");

    // Typed over the selected glyph, a text keeps its first character.
    glyph()->selectAll();
    type("xy");
    EXPECT_EQ(glyph()->text(), "x");
    EXPECT_EQ(store.settings().markGlyph(), "x");
    EXPECT_EQ(savedSettings().value("markGlyph").toString(), "x");

    // An emptied field, like a blank one typed afterwards, falls back to the default glyph in both
    // the field and the store.
    QTest::keyClick(glyph(), Qt::Key_Backspace);
    EXPECT_EQ(glyph()->text(), "✓");
    type(" ");
    EXPECT_EQ(store.settings().markGlyph(), "✓");
}

TEST_F(MarkSettingsTest, PastingSeveralCharactersKeepsTheFirst)
{
    glyph()->selectAll();
    glyph()->insert("★☆");
    // insert() does not emit textEdited, so the signal is raised by hand to reach the view's
    // handler.
    Q_EMIT glyph()->textEdited(glyph()->text());  // as a paste reports it
    EXPECT_EQ(glyph()->text(), "★");
    EXPECT_EQ(store.settings().markGlyph(), "★");
}

TEST_F(MarkSettingsTest, SwatchesStoreTheirCodeAndResetRestoresBoth)
{
    QTest::mouseClick(swatches().at(1), Qt::LeftButton);
    EXPECT_EQ(store.settings().markColorHex, "#E74C3C");
    EXPECT_EQ(checkedSwatch(), 1);
    // A second click on the checked swatch must not uncheck it.
    QTest::mouseClick(swatches().at(1), Qt::LeftButton);  // again: stays chosen
    EXPECT_EQ(checkedSwatch(), 1);
    EXPECT_EQ(savedSettings().value("markColorHex").toString(), "#E74C3C");

    QTest::mouseClick(swatches().at(0), Qt::LeftButton);
    // Swatch 0 clears the override, and the key is dropped from the saved file.
    EXPECT_EQ(store.settings().markColorHex, std::nullopt);
    EXPECT_FALSE(savedSettings().contains("markColorHex"));

    store.setMarkGlyph("•");
    store.setMarkColorHex("#2C3E50");
    QTest::mouseClick(view.findChild<QPushButton *>(), Qt::LeftButton);
    EXPECT_EQ(glyph()->text(), "✓");
    EXPECT_EQ(checkedSwatch(), 0);
}

TEST_F(MarkSettingsTest, ALowerCaseCodeChoosesNoSwatch)
{
    store.setMarkColorHex("#e74c3c");
    // The codes are matched with their case, so "#e74c3c" checks no swatch.
    EXPECT_EQ(checkedSwatch(), -1);
}

TEST_F(MarkSettingsTest, ALanguageSwitchRelabelsAllButTheColourHeader)
{
    const QString header = view.findChildren<QGroupBox *>().at(1)->title();
    lang.setBundle(LanguageEnvironment::bundleForLanguage(AppLanguage::ja));
    EXPECT_EQ(swatches().at(1)->toolTip(), QString::fromUtf8("赤"));
    EXPECT_TRUE(showsText(view, QString::fromUtf8("デフォルトに戻す")));
    // The second group box keeps its title across the switch while the tooltips and the reset
    // label are translated.
    EXPECT_EQ(view.findChildren<QGroupBox *>().at(1)->title(), header);
}

}  // namespace
