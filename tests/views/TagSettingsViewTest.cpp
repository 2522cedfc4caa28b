/*
 * Exercises the Tags tab: a list of tag palette entries in which each row has a name field, a
 * colour code field, a colour well and a trash button, all edited through the fixture's
 * AppSettingsStore and TagStore. Most tests start from a three-entry palette that the fixture sets
 * before showing the view. They check edits in the store, files on disk after the scheduler moves,
 * the shared colour panel, the deletion alert caught through the view's alert callback, drags, and
 * arrow keys between rows. The last test builds its own view on the first-start palette to check
 * how default names follow the language.
 */
#include "views/settings/TagSettingsView.h"

#include "SettingsFixture.h"
#include "model/settings/AppLanguage.h"
#include "views/settings/ColorWell.h"
#include "views/settings/ReorderableRowList.h"

#include <QColorDialog>
#include <QJsonArray>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QToolButton>

namespace {

// Ids differ from names, so a test can tell which of the two a row or the store shows.
const QList<TagPaletteEntry> kPalette {
    {"RED", "Red", "#FF3B30"}, {"GREEN", "Green", "#34C759"}, {"BLUE", "Blue", "#007AFF"}};

class TagSettingsTest : public SettingsFixture {
protected:
    // The view member is built before this body runs, so it has to pick up the palette from the
    // store after setSettings.
    TagSettingsTest()
    {
        AppSettings initial;
        initial.tagPalette = kPalette;
        store.setSettings(initial);
        showActive(view);
    }

    QWidget *row(int position) const { return view.rows().row(position); }
    QLineEdit *field(int position, const char *name) const
    {
        // Fields are found by object name, "name" or "code".
        return row(position)->findChild<QLineEdit *>(name);
    }
    void trash(int position) const
    {
        QTest::mouseClick(row(position)->findChild<QToolButton *>("trash"), Qt::LeftButton);
    }
    QStringList ids() const
    {
        QStringList result;
        for (const TagPaletteEntry &entry : store.settings().tagPalette)
            result << entry.id;
        return result;
    }
    // Gives `count` distinct paths the tag `id`; for example, a count of 3 yields file0, file1 and
    // file2.
    void tagItems(const QString &id, int count)
    {
        QMap<QString, QString> all;
        for (int i = 0; i < count; ++i)
            all.insert(QString("/home/u/file%1").arg(i), id);
        tagStore.setAll(all);
    }
    // Drops row `from` at the top edge of row `onto` (or below the last).
    void drop(int from, int onto) { dropRow(view.rows(), from, onto); }

    // The alert callback keeps what would be shown and holds on to the reply. A test reads the
    // alert and answers later by calling `answer` with true to delete or false to cancel.
    std::optional<TagDeletionAlert> alert;
    std::function<void(bool)> answer;
    TagSettingsView view {
        store, tagStore, colorPanel, lang,
        [this](QWidget *, const TagDeletionAlert &shown, std::function<void(bool)> reply) {
            alert = shown;
            answer = std::move(reply);
        }};
};

TEST_F(TagSettingsTest, RowsShowThePaletteInOrder)
{
    ASSERT_EQ(view.rows().rowCount(), 3);
    EXPECT_EQ(field(0, "name")->text(), "Red");
    EXPECT_EQ(field(2, "code")->text(), "#007AFF");
    EXPECT_EQ(row(1)->findChild<ColorWell *>()->color(), QColor("#34C759"));
}

// The store changes with each key, and only the file waits.
TEST_F(TagSettingsTest, TypingRenamesOneEntryAndSavesOnceAfterTheLastKey)
{
    field(1, "name")->setFocus();
    QTest::keyClick(field(1, "name"), Qt::Key_End);
    for (const char *key : {"i", "s", "h"}) {
        type(key);
        scheduler.advance(std::chrono::milliseconds {100});
    }
    EXPECT_EQ(store.settings().tagPalette.at(1).name, "Greenish");
    EXPECT_FALSE(written("app-settings.json"));
    // Each key is followed by 100 ms, so 100 ms have passed since the last key when the loop ends.
    // 399 more makes 499 and nothing is written; one more reaches the 500 ms delay and the file
    // appears.
    scheduler.advance(std::chrono::milliseconds {399});
    EXPECT_FALSE(written("app-settings.json"));
    scheduler.advance(std::chrono::milliseconds {1});
    EXPECT_TRUE(written("app-settings.json"));
    // The field keeps the keyboard through the edits and the save.
    EXPECT_EQ(QApplication::focusWidget(), field(1, "name"));
}

TEST_F(TagSettingsTest, ColourCodesAreStoredAsTypedAndTheWellFollows)
{
    QLineEdit *code = field(0, "code");
    code->setFocus();
    code->selectAll();
    // A partial code is stored as typed while the well shows no colour. Once the code reads as a
    // colour the well shows it, and the store keeps the typed lower case.
    type("#12");
    EXPECT_EQ(store.settings().tagPalette.at(0).colorHex, "#12");
    EXPECT_EQ(row(0)->findChild<ColorWell *>()->color(), std::nullopt);
    type("ab34");
    EXPECT_EQ(row(0)->findChild<ColorWell *>()->color(), QColor("#12AB34"));
    EXPECT_EQ(store.settings().tagPalette.at(0).colorHex, "#12ab34");
}

TEST_F(TagSettingsTest, TheSharedPanelGivesTheUpperCaseCodeToTheWellThatOpenedIt)
{
    // No panel exists until a well is clicked.
    EXPECT_FALSE(colorPanel.exists());
    QTest::mouseClick(row(2)->findChild<ColorWell *>(), Qt::LeftButton);
    ASSERT_TRUE(colorPanel.exists());
    EXPECT_FALSE(colorPanel.dialog()->testOption(QColorDialog::ShowAlphaChannel));
    EXPECT_FALSE(colorPanel.dialog()->isModal());
    EXPECT_EQ(colorPanel.dialog()->currentColor(), QColor("#007AFF"));
    // A colour set in the dialog writes an upper-case code to the entry whose well opened it and
    // leaves the others alone.
    colorPanel.dialog()->setCurrentColor(QColor(0xff, 0x00, 0x80));
    EXPECT_EQ(store.settings().tagPalette.at(2).colorHex, "#FF0080");
    EXPECT_EQ(store.settings().tagPalette.at(0).colorHex, "#FF3B30");

    // Opening from another well retargets the same panel, so later picks go to row 0 while row 2
    // keeps its colour.
    QTest::mouseClick(row(0)->findChild<ColorWell *>(), Qt::LeftButton);
    colorPanel.dialog()->setCurrentColor(QColor(0x00, 0x00, 0x00));
    EXPECT_EQ(store.settings().tagPalette.at(0).colorHex, "#000000");
    EXPECT_EQ(store.settings().tagPalette.at(2).colorHex, "#FF0080");
    colorPanel.close();
    EXPECT_FALSE(colorPanel.dialog()->isVisible());
}

TEST_F(TagSettingsTest, AddingAppendsEntriesWithTheirOwnIds)
{
    // The first push button in the view is the add button.
    QPushButton *add = view.findChild<QPushButton *>();
    QTest::mouseClick(add, Qt::LeftButton);
    QTest::mouseClick(add, Qt::LeftButton);
    const QList<TagPaletteEntry> palette = store.settings().tagPalette;
    // Two clicks add two entries after the three. Each new id is 36 characters, upper case and
    // different from the other.
    ASSERT_EQ(palette.size(), 5);
    EXPECT_NE(palette.at(3).id, palette.at(4).id);
    EXPECT_EQ(palette.at(3).id.size(), 36);
    EXPECT_EQ(palette.at(3).id, palette.at(3).id.toUpper());
    EXPECT_EQ(palette.at(4).name, "tag.palette.color");
    EXPECT_EQ(palette.at(4).colorHex, "#8E8E93");
    EXPECT_EQ(view.rows().rowCount(), 5);

    lang.setBundle(LanguageEnvironment::bundleForLanguage(AppLanguage::ja));
    EXPECT_EQ(store.settings().tagPalette.at(4).name, "tag.palette.color");  // kept as given
}

TEST_F(TagSettingsTest, AnUnusedTagGoesAtOnceAndLeavesTheTagsFileAlone)
{
    // Green has no tagged items, so trash removes it with no alert, and tags.json stays unwritten
    // after the delay.
    trash(1);
    EXPECT_FALSE(alert.has_value());
    EXPECT_EQ(ids(), (QStringList {"RED", "BLUE"}));
    scheduler.advance(std::chrono::milliseconds {500});
    EXPECT_FALSE(written("tags.json"));
    EXPECT_EQ(field(1, "name")->text(), "Blue");
}

TEST_F(TagSettingsTest, AUsedTagAsksWithItsCountAndCancelKeepsEverything)
{
    tagItems("GREEN", 3);
    trash(1);
    ASSERT_TRUE(alert.has_value());
    EXPECT_EQ(view.pendingDeletion()->id, "GREEN");
    EXPECT_EQ(alert->title, "tag.palette.color");
    // The first alert is cancelled and the trash pressed again after switching to English, so the
    // message and button come from a real bundle and the count 3 shows in the message.
    lang.setBundle(LanguageEnvironment::bundleForLanguage(AppLanguage::en));
    alert.reset();
    answer(false);
    trash(1);
    ASSERT_TRUE(alert.has_value());
    EXPECT_TRUE(alert->message.contains("3")) << alert->message.toStdString();
    EXPECT_EQ(alert->deleteText, "Delete");

    // Cancelling clears the pending entry and keeps both the palette and the three tagged items.
    answer(false);
    EXPECT_FALSE(view.pendingDeletion().has_value());
    EXPECT_EQ(ids().size(), 3);
    EXPECT_EQ(tagStore.usageCount("GREEN"), 3);
}

TEST_F(TagSettingsTest, ConfirmingUntagsTheItemsThenRemovesTheEntry)
{
    tagItems("GREEN", 3);
    trash(1);
    // Confirming untags the items and removes the entry. After the delay both files are written:
    // tags.json with an empty tags map and the settings with two palette entries.
    answer(true);
    EXPECT_FALSE(view.pendingDeletion().has_value());
    EXPECT_EQ(tagStore.usageCount("GREEN"), 0);
    EXPECT_EQ(ids(), (QStringList {"RED", "BLUE"}));
    scheduler.advance(std::chrono::milliseconds {500});
    EXPECT_TRUE(readJson("tags.json").value("tags").toObject().isEmpty());
    EXPECT_EQ(readJson("app-settings.json")
                  .value("settings")
                  .toObject()
                  .value("tagPalette")
                  .toArray()
                  .size(),
              2);
}

TEST_F(TagSettingsTest, DraggingTheLastRowToTheTopMakesItFirst)
{
    // drop(2, 0) lands in the gap above row 0, so the last entry becomes first. drop(0, 3) lands
    // below the last row, since 3 equals the row count, and moves that entry back to the end.
    drop(2, 0);
    EXPECT_EQ(ids(), (QStringList {"BLUE", "RED", "GREEN"}));
    EXPECT_EQ(field(0, "name")->text(), "Blue");
    drop(0, 3);
    EXPECT_EQ(ids(), (QStringList {"RED", "GREEN", "BLUE"}));
}

// The Tags list shares the exclusions' rows but selects none: the arrows
// only carry the keyboard from a field to the same field of the row above
// or below, in view, and stop at the ends; Shift does not scroll the field
// away either.
TEST_F(TagSettingsTest, UpAndDownCarryTheKeyboardToTheSameFieldOfTheNextRow)
{
    constexpr int kRows = 20;
    QList<TagPaletteEntry> many;
    for (int i = 0; i < kRows; ++i)
        many.append({QString("T%1").arg(i), QString("Tag %1").arg(i), "#8E8E93"});
    store.setTagPalette(many);
    for (const char *name : {"name", "code"}) {
        SCOPED_TRACE(name);
        // Clicking row 0's field gives it the keyboard. Each step then presses a key in whatever
        // has the keyboard and requires the same field of row `at` to have it, in view.
        QTest::mouseClick(field(0, name), Qt::LeftButton);
        const auto keyTakesItTo = [&](Qt::Key key, Qt::KeyboardModifiers modifiers,
                                      int at) -> testing::AssertionResult {
            QTest::keyClick(QApplication::focusWidget(), key, modifiers);
            if (!field(at, name)->hasFocus())
                return testing::AssertionFailure() << "the keyboard is not in row " << at;
            if (!settlesInView(view.rows(), at))
                return testing::AssertionFailure() << "row " << at << " is out of view";
            return testing::AssertionSuccess();
        };
        // Up at the first row, and Shift+Down, both stay at row 0.
        ASSERT_TRUE(keyTakesItTo(Qt::Key_Up, {}, 0));
        ASSERT_TRUE(keyTakesItTo(Qt::Key_Down, Qt::ShiftModifier, 0));
        // Twenty Down presses from row 0: the first nineteen reach rows 1 to 19, and the twentieth
        // stays at 19, since min(20, 19) is 19.
        for (int at = 1; at <= kRows; ++at)
            ASSERT_TRUE(keyTakesItTo(Qt::Key_Down, {}, std::min(at, kRows - 1)));
        // Shift+Up stays at the last row, and a plain Up then reaches row 18.
        ASSERT_TRUE(keyTakesItTo(Qt::Key_Up, Qt::ShiftModifier, kRows - 1));
        ASSERT_TRUE(keyTakesItTo(Qt::Key_Up, {}, kRows - 2));
    }
    // No row may end highlighted, and the palette must be unchanged.
    for (int i = 0; i < kRows; ++i)
        EXPECT_FALSE(row(i)->parentWidget()->autoFillBackground()) << "row " << i << " highlighted";
    EXPECT_EQ(store.settings().tagPalette, many);
}

// Rows enough to fill the tab more than twice.
constexpr int kManyTags = 40, kLast = kManyTags - 1;

// Up and Down from a row's colour well or trash button go to the same
// button of the row above or below, as they go from its fields, and stop
// at the ends; Shift+Up/Down leave the keyboard where it is, as in a field.
// A button left alone takes the arrows as Tab and Shift+Tab, along its own
// row.
class TagRowButtonArrows
    : public TagSettingsTest
    , public testing::WithParamInterface<std::tuple<const char *, RowArrow>> {
protected:
    // Forty rows. SetUp waits until the content is more than twice the viewport's height, so an
    // arrow step past the view's edge must scroll.
    void SetUp() override
    {
        for (int i = 0; i < kManyTags; ++i)
            many.append({QString("T%1").arg(i), QString("Tag %1").arg(i), "#8E8E93"});
        store.setTagPalette(many);
        ASSERT_TRUE(QTest::qWaitFor([this] {
            return view.rows().widget()->height() > 2 * view.rows().viewport()->height();
        })) << "the list fits the tab: nothing can scroll out of view";
    }

    // Puts the keyboard in the button `control` of the row at `position` as
    // a user does: into the field beside it, then Tab or Shift+Tab.
    void reach(int position, const QString &control) const
    {
        // The well is reached with Shift+Tab from the name field and the trash with Tab from the
        // code field, so the well sits just before the name and the trash just after the code in
        // the focus chain.
        const bool well = control == "colorWell";
        QTest::mouseClick(field(position, well ? "name" : "code"), Qt::LeftButton);
        QTest::keyClick(QApplication::focusWidget(), well ? Qt::Key_Backtab : Qt::Key_Tab);
    }

    QList<TagPaletteEntry> many;
};

TEST_P(TagRowButtonArrows, GoToTheSameButtonOfTheNextRow)
{
    // Each parameter pairs a control name with one arrow case.
    const auto &[control, arrow] = GetParam();
    reach(arrow.from, control);
    ASSERT_NO_FATAL_FAILURE(expectRowArrow(view.rows(), control, arrow));
    // Arrows on a well must not open the colour panel, and the palette stays as set.
    EXPECT_FALSE(colorPanel.exists());
    EXPECT_EQ(store.settings().tagPalette, many);
}

// Each case runs for both the well and the trash. Cases whose `to` equals `from` check that the
// keyboard stays put, at an end or with Shift. Names join the control and the row label, as in
// colorWell_upFromTheThirdRow.
INSTANTIATE_TEST_SUITE_P(
    WellAndTrash, TagRowButtonArrows,
    testing::Combine(testing::Values("colorWell", "trash"),
                     testing::Values(RowArrow {{"upFromTheThirdRow"}, kUp, 2, 1},
                                     RowArrow {{"downFromTheThirdRow"}, kDown, 2, 3},
                                     RowArrow {{"downFromTheMiddle"}, kDown, 20, 21},
                                     RowArrow {{"upAtTheFirstRow"}, kUp, 0, 0},
                                     RowArrow {{"downAtTheLastRow"}, kDown, kLast, kLast},
                                     RowArrow {{"shiftUpFromTheThirdRow"}, kShiftUp, 2, 2},
                                     RowArrow {{"shiftDownFromTheThirdRow"}, kShiftDown, 2, 2})),
    [](const auto &info) {
        return std::string(std::get<0>(info.param)) + '_' + std::get<1>(info.param).label;
    });

TEST_F(TagSettingsTest, EntriesSharingAnIdAreEditedAndDeletedTogether)
{
    // Two entries share the id X. The third row shows the first X entry's name, typing into it
    // renames both, and trashing row 0 removes both, leaving only Y.
    store.setTagPalette(
        {{"X", "One", "#111111"}, {"Y", "Other", "#222222"}, {"X", "Two", "#333333"}});
    EXPECT_EQ(field(2, "name")->text(), "One");  // the first entry with the id
    field(2, "name")->setFocus();
    field(2, "name")->selectAll();
    type("Z");
    EXPECT_EQ(store.settings().tagPalette.at(0).name, "Z");
    EXPECT_EQ(store.settings().tagPalette.at(2).name, "Z");
    trash(0);
    EXPECT_EQ(ids(), QStringList {"Y"});
}

// The seven colours a first start gives keep their names in the interface
// language until the user renames one: the names a Japanese first start
// showed must not stay Japanese after a switch to English, nor the other way
// round. A name the user typed stays as typed in every language, and the
// file keeps telling the two apart.
TEST_F(SettingsFixture, DefaultTagNamesFollowTheLanguageUntilRenamed)
{
    // No palette is set, so the store holds the first-start palette of seven. The view gets an
    // empty alert callback, since nothing here is deleted.
    const LanguageBundle english = LanguageEnvironment::bundleForLanguage(AppLanguage::en);
    const LanguageBundle japanese = LanguageEnvironment::bundleForLanguage(AppLanguage::ja);
    lang.setBundle(japanese);
    TagSettingsView view(store, tagStore, colorPanel, lang, {});
    showActive(view);
    const auto name = [&view](int position) {
        return view.rows().row(position)->findChild<QLineEdit *>("name");
    };
    // Default names come from the Japanese bundle and change with the bundle.
    EXPECT_EQ(name(0)->text(), "赤");
    EXPECT_EQ(name(6)->text(), "グレー");
    lang.setBundle(english);
    EXPECT_EQ(name(0)->text(), "Red");

    // A typed name survives the switch back to Japanese, while row 0 follows the switch.
    name(1)->setFocus();
    name(1)->selectAll();
    type("Amber");
    lang.setBundle(japanese);
    EXPECT_EQ(name(0)->text(), "赤");
    EXPECT_EQ(name(1)->text(), "Amber");

    // The file holds the English name for the untouched default, with defaultName true, although
    // Japanese is showing.
    const QJsonArray saved = savedSettings().value("tagPalette").toArray();
    ASSERT_EQ(saved.size(), 7);
    EXPECT_EQ(saved.at(0).toObject().value("name").toString(), "Red");
    EXPECT_TRUE(saved.at(0).toObject().value("defaultName").toBool());
    EXPECT_EQ(saved.at(1).toObject().value("name").toString(), "Amber");
    // toBool(true) reads a missing key as true, so this check needs defaultName written as false
    // for the renamed entry.
    EXPECT_FALSE(saved.at(1).toObject().value("defaultName").toBool(true));
}

}  // namespace
