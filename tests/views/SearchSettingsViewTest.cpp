#include "views/settings/SearchSettingsView.h"

#include "SettingsFixture.h"
#include "support/LabeledRow.h"
#include "views/settings/ReorderableRowList.h"

#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QToolButton>

namespace {

class SearchSettingsTest : public SettingsFixture {
protected:
    SearchSettingsTest()
    {
        setPatterns({"node_modules", "~/Library", ".git"});
        // Every change of the list reaches the store (the window shell decides
        // which of them rebuild the index).
        QObject::connect(&store, &AppSettingsStore::settingsChanged,
                         [this](const AppSettings &settings) {
                             if (settings.noiseExclusions != lastIndexed) {
                                 lastIndexed = settings.noiseExclusions;
                                 ++listChanges;
                             }
                         });
        showActive(view);
    }

    void setPatterns(const QStringList &patterns)
    {
        AppSettings initial;
        initial.noiseExclusions = patterns;
        store.setSettings(initial);
        lastIndexed = patterns;
    }
    // Waits until the rows added to the shown list have taken their places
    // below the others.
    bool rowsLaidOut() const
    {
        const int last = view.rows().rowCount() - 1;
        const auto frame
            = [this](int position) { return view.rows().row(position)->parentWidget(); };
        return QTest::qWaitFor([&] {
            return frame(last)->isVisible()
                && frame(last)->y() == frame(last - 1)->y() + frame(last - 1)->height();
        });
    }
    QLineEdit *pattern(int position) const
    {
        return view.rows().row(position)->findChild<QLineEdit *>();
    }
    void drop(int from, int onto) { dropRow(view.rows(), from, onto); }
    // The handle a row is dragged and selected by.
    QWidget *handle(int position) const
    {
        return view.rows().row(position)->parentWidget()->findChild<QLabel *>();
    }
    void click(int position, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseClick(handle(position), Qt::LeftButton, modifiers);
    }
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }
    // The patterns the rows show, top to bottom, "[in brackets]" where the
    // row is highlighted as selected.
    QStringList shown() const
    {
        QStringList rows;
        for (int i = 0; i < view.rows().rowCount(); ++i) {
            const bool selected = view.rows().row(i)->parentWidget()->autoFillBackground();
            rows << (selected ? '[' + pattern(i)->text() + ']' : pattern(i)->text());
        }
        return rows;
    }
    QStringList saved()
    {
        return savedSettings().value("noiseExclusions").toVariant().toStringList();
    }

    QStringList lastIndexed;
    int listChanges = 0;
    SearchSettingsView view {store, lang};
};

TEST_F(SearchSettingsTest, EachKeystrokeIsOneChangeAndTheFileIsWrittenOnce)
{
    QTest::mouseClick(view.findChild<QPushButton *>(), Qt::LeftButton);
    ASSERT_EQ(view.rows().rowCount(), 4);
    EXPECT_EQ(pattern(3)->placeholderText(), "search.settings.placeholder");
    EXPECT_EQ(listChanges, 1);

    pattern(3)->setFocus();
    type("dist");
    EXPECT_EQ(listChanges, 5);
    EXPECT_EQ(store.settings().noiseExclusions.last(), "dist");
    EXPECT_EQ(saved(), (QStringList {"node_modules", "~/Library", ".git", "dist"}));
    EXPECT_EQ(QApplication::focusWidget(), pattern(3));
}

TEST_F(SearchSettingsTest, AddPatternShowsTheNewRowAndTypingGoesIntoIt)
{
    QStringList many;
    for (int i = 0; i < 20; ++i)
        many << QStringLiteral("pattern%1").arg(i);
    setPatterns(many);
    QTest::mouseClick(view.findChild<QPushButton *>(), Qt::LeftButton);
    ASSERT_EQ(view.rows().rowCount(), 21);
    EXPECT_EQ(QApplication::focusWidget(), pattern(20));
    ASSERT_TRUE(settlesInView(view.rows(), 20));
    type("dist");
    EXPECT_EQ(store.settings().noiseExclusions.last(), "dist");
}

TEST_F(SearchSettingsTest, TrashRemovesItsRowAndTheLastOneBringsTheEmptyText)
{
    QTest::mouseClick(view.rows().row(1)->findChild<QToolButton *>(), Qt::LeftButton);
    EXPECT_EQ(store.settings().noiseExclusions, (QStringList {"node_modules", ".git"}));
    EXPECT_EQ(pattern(1)->text(), ".git");
    EXPECT_EQ(listChanges, 1);

    setPatterns({"only"});
    EXPECT_FALSE(showsText(view, "search.settings.empty"));
    QTest::mouseClick(view.rows().row(0)->findChild<QToolButton *>(), Qt::LeftButton);
    EXPECT_EQ(view.rows().rowCount(), 0);
    EXPECT_TRUE(showsText(view, "search.settings.empty"));
    EXPECT_EQ(saved(), QStringList {});
}

// --- Deleting a set of rows ------------------------------------------------------

// The rows a user selects with the mouse and the keyboard, and the patterns
// left once Delete has removed them.
class RowSelections;
struct RowSelection : LabeledRow {
    std::function<void(RowSelections &)> select;
    QStringList left;
};

class RowSelections
    : public SearchSettingsTest
    , public testing::WithParamInterface<RowSelection> {
public:
    using SearchSettingsTest::click;
    using SearchSettingsTest::pattern;
    using SearchSettingsTest::press;
};

TEST_P(RowSelections, DeleteRemovesThemInOneChange)
{
    GetParam().select(*this);
    press(Qt::Key_Delete);
    EXPECT_EQ(store.settings().noiseExclusions, GetParam().left);
    EXPECT_EQ(listChanges, 1);
    EXPECT_EQ(view.rows().rowCount(), GetParam().left.size());
    EXPECT_EQ(saved(), GetParam().left);
    // Nothing is left selected for a second Delete to remove.
    press(Qt::Key_Delete);
    EXPECT_EQ(listChanges, 1);
}

INSTANTIATE_TEST_SUITE_P(MouseAndKeys, RowSelections,
                         testing::Values(RowSelection {{"clickThenCtrlClick"},
                                                       [](RowSelections &t) {
                                                           t.click(0);
                                                           t.click(2, Qt::ControlModifier);
                                                       },
                                                       {"~/Library"}},
                                         RowSelection {{"clickThenShiftClick"},
                                                       [](RowSelections &t) {
                                                           t.click(2);
                                                           t.click(1, Qt::ShiftModifier);
                                                       },
                                                       {"node_modules"}},
                                         RowSelection {{"shiftDownFromAField"},
                                                       [](RowSelections &t) {
                                                           QTest::mouseClick(t.pattern(0),
                                                                             Qt::LeftButton);
                                                           t.press(Qt::Key_Down, Qt::ShiftModifier);
                                                       },
                                                       {".git"}},
                                         RowSelection {{"shiftUpToTheTop"},
                                                       [](RowSelections &t) {
                                                           t.click(2);
                                                           t.press(Qt::Key_Up, Qt::ShiftModifier);
                                                           t.press(Qt::Key_Up, Qt::ShiftModifier);
                                                           t.press(Qt::Key_Up, Qt::ShiftModifier);
                                                       },
                                                       {}},
                                         RowSelection {{"downThenShiftDown"},
                                                       [](RowSelections &t) {
                                                           t.click(0);
                                                           t.press(Qt::Key_Down);
                                                           t.press(Qt::Key_Down, Qt::ShiftModifier);
                                                       },
                                                       {"node_modules"}}),
                         rowName);

TEST_F(RowSelections, DeleteInAFieldEditsItsTextAndLeavesTheRows)
{
    click(0);
    click(2, Qt::ControlModifier);
    QTest::mouseClick(pattern(1), Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), pattern(1));
    press(Qt::Key_Home);
    press(Qt::Key_Delete);
    EXPECT_EQ(store.settings().noiseExclusions, (QStringList {"node_modules", "/Library", ".git"}));
    EXPECT_EQ(view.rows().rowCount(), 3);
}

// --- The arrows in a list longer than the tab --------------------------------------

QList<ArrowKey> operator*(int times, ArrowKey key)
{
    return QList<ArrowKey>(times, key);
}

// The rows from `first` to `last`, counting up.
QList<int> rowsFrom(int first, int last)
{
    QList<int> rows;
    for (int row = first; row <= last; ++row)
        rows << row;
    return rows;
}

// Rows enough to fill the tab more than twice.
constexpr int kRows = 20;

// Keys pressed from the first row's field, and the row the keyboard is at
// after each: that row's field has it, or the list has it with that row as
// the selection's moved end.
struct ArrowWalk : LabeledRow {
    QList<ArrowKey> keys;
    QList<int> at;
    QList<int> selected;  // the rows shown selected at the end
};

// A list of exclusions longer than the tab.
class LongExclusionList : public SearchSettingsTest {
protected:
    void SetUp() override
    {
        QStringList many {"DerivedData", "Caches"};
        for (int i = 2; i < kRows; ++i)
            many << QStringLiteral("pattern%1").arg(i);
        setPatterns(many);
        ASSERT_TRUE(rowsLaidOut());
        ASSERT_TRUE(QTest::qWaitFor([this] {
            return view.rows().widget()->height() > 2 * view.rows().viewport()->height();
        })) << "the list fits the tab: nothing can scroll out of view";
    }

    // The row whose field has the keyboard; -1 when none has it.
    int rowWithTheKeyboard() const
    {
        for (int i = 0; i < view.rows().rowCount(); ++i) {
            if (QApplication::focusWidget() == pattern(i))
                return i;
        }
        return -1;
    }
    QList<int> shownSelected() const { return highlightedRows(view.rows()); }
    // The patterns left when the rows shown selected now are removed.
    QStringList withoutShownSelected() const
    {
        QStringList left = store.settings().noiseExclusions;
        const QList<int> selected = shownSelected();
        for (auto row = selected.crbegin(); row != selected.crend(); ++row)
            left.removeAt(*row);
        return left;
    }
};

class ArrowWalks
    : public LongExclusionList
    , public testing::WithParamInterface<ArrowWalk> { };

TEST_P(ArrowWalks, KeepTheKeyboardsRowInViewAndDeleteRemovesWhatIsShownSelected)
{
    const ArrowWalk &walk = GetParam();
    ASSERT_EQ(walk.keys.size(), walk.at.size());
    QTest::mouseClick(pattern(0), Qt::LeftButton);
    for (qsizetype i = 0; i < walk.keys.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "after key " << i + 1);
        press(walk.keys.at(i).key, walk.keys.at(i).modifiers);
        const int at = walk.at.at(i);
        if (QApplication::focusWidget() == &view.rows()) {
            EXPECT_TRUE(shownSelected().contains(at));
        } else {
            const int field = rowWithTheKeyboard();
            EXPECT_EQ(field, at);
            ASSERT_TRUE(field < 0 || settlesInView(view.rows(), field))
                << "the field with the keyboard is out of view";
        }
        ASSERT_TRUE(settlesInView(view.rows(), at));
    }
    EXPECT_EQ(shownSelected(), walk.selected);
    const QStringList left = withoutShownSelected();
    press(Qt::Key_Delete);
    EXPECT_EQ(store.settings().noiseExclusions, left);
}

INSTANTIATE_TEST_SUITE_P(
    UpDownAndShift, ArrowWalks,
    testing::Values(
        ArrowWalk {{"downDownShiftDown"}, {kDown, kDown, kShiftDown}, {1, 2, 3}, {2, 3}},
        ArrowWalk {{"upAtTheFirstRow"}, {kUp, kUp}, {0, 0}, {}},
        ArrowWalk {{"shiftUpAtTheFirstRow"}, {kShiftUp}, {0}, {0}},
        ArrowWalk {{"shiftUpExtendsUpwards"},
                   5 * kDown + QList {kShiftUp, kShiftUp},
                   rowsFrom(1, 5) + QList {4, 3},
                   {3, 4, 5}},
        ArrowWalk {{"downPastTheLastRowThenShiftDown"},
                   (kRows + 1) * kDown + QList {kShiftDown},
                   rowsFrom(1, kRows - 1) + QList<int>(3, kRows - 1),
                   {kRows - 1}}),
    rowName);

// The list replaced from elsewhere while a field has the keyboard (which
// drops the selection and where it stood): Shift+Down goes on from that
// field's row.
TEST_F(ArrowWalks, ShiftDownStartsAtTheFieldsRowAfterTheListWasReplaced)
{
    QTest::mouseClick(pattern(3), Qt::LeftButton);
    store.setNoiseExclusions(store.settings().noiseExclusions.mid(1));
    ASSERT_EQ(rowWithTheKeyboard(), 3);
    press(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(shownSelected(), (QList<int> {3, 4}));
    const QStringList left = withoutShownSelected();
    press(Qt::Key_Delete);
    EXPECT_EQ(store.settings().noiseExclusions, left);
}

// Up and Down from a row's trash button go to the trash button of the row
// above or below, as they go from its field; Shift+Up/Down extend the
// selection from the button's row, as from its field. A button left alone
// takes the arrows as Tab and Shift+Tab, along its own row.
class RowButtonArrows
    : public LongExclusionList
    , public testing::WithParamInterface<RowArrow> { };

TEST_P(RowButtonArrows, GoToTheSameButtonOfTheNextRowOrSelectFromItsRow)
{
    const RowArrow &arrow = GetParam();
    // The user's way to the button: into the row's field, then Tab.
    QTest::mouseClick(pattern(arrow.from), Qt::LeftButton);
    press(Qt::Key_Tab);
    ASSERT_NO_FATAL_FAILURE(expectRowArrow(view.rows(), "trash", arrow));
    const QStringList left = withoutShownSelected();
    press(Qt::Key_Delete);
    EXPECT_EQ(store.settings().noiseExclusions, left);
}

INSTANTIATE_TEST_SUITE_P(
    TrashButton, RowButtonArrows,
    testing::Values(RowArrow {{"upFromTheThirdRow"}, kUp, 2, 1},
                    RowArrow {{"downFromTheThirdRow"}, kDown, 2, 3},
                    RowArrow {{"downFromTheMiddle"}, kDown, 12, 13},
                    RowArrow {{"upAtTheFirstRow"}, kUp, 0, 0},
                    RowArrow {{"downAtTheLastRow"}, kDown, kRows - 1, kRows - 1},
                    RowArrow {{"shiftUpFromTheFourthRow"}, kShiftUp, 3, 2, {2, 3}},
                    RowArrow {{"shiftDownFromTheFourthRow"}, kShiftDown, 3, 4, {3, 4}},
                    RowArrow {{"shiftUpAtTheFirstRow"}, kShiftUp, 0, 0, {0}},
                    RowArrow {
                        {"shiftDownAtTheLastRow"}, kShiftDown, kRows - 1, kRows - 1, {kRows - 1}}),
    rowName);

// --- The selection through changes of the list --------------------------------------

// Rows selected, then the list changed under them: by a row's trash button,
// a drag, the add button, or from outside the tab. The highlight stays on
// the patterns the user picked (or goes), and Delete removes those and no
// other.
class SelectionThroughAChange;
struct ListChange : LabeledRow {
    std::function<void(SelectionThroughAChange &)> act;
    QStringList shown;  // the rows after the change, "[selected]"
    QStringList left;  // after Delete
};

class SelectionThroughAChange
    : public SearchSettingsTest
    , public testing::WithParamInterface<ListChange> {
public:
    void SetUp() override
    {
        setPatterns(kPatterns);
        // Drops land by where the rows stand.
        ASSERT_TRUE(rowsLaidOut());
    }

    static inline const QStringList kPatterns {"node_modules", "~/Library", ".build", "DerivedData",
                                               "Caches"};

    using SearchSettingsTest::click;
    // As the user did: a click on ".build", a Shift+click on "DerivedData".
    void pickBuildAndDerivedData()
    {
        click(2);
        click(3, Qt::ShiftModifier);
    }
    void trash(int position)
    {
        QTest::mouseClick(view.rows().row(position)->findChild<QToolButton *>(), Qt::LeftButton);
    }
    // A drag of a row's handle, pressed with `modifiers`, dropped into the
    // gap before row `onto`.
    void drag(int from, int onto, Qt::KeyboardModifiers modifiers = {})
    {
        QWidget *pressed = handle(from);
        QTest::mousePress(pressed, Qt::LeftButton, modifiers);
        drop(from, onto);
        QTest::mouseRelease(pressed, Qt::LeftButton, modifiers);
    }
    void setList(const QStringList &patterns) { store.setNoiseExclusions(patterns); }
    void addPattern() { QTest::mouseClick(view.findChild<QPushButton *>(), Qt::LeftButton); }
    void changeAnotherSetting() { store.setMarkGlyph(QStringLiteral("\u25c6")); }
};

TEST_P(SelectionThroughAChange, StaysOnThePickedPatternsAndDeleteRemovesOnlyThem)
{
    GetParam().act(*this);
    EXPECT_EQ(shown(), GetParam().shown);
    // Back in the list (as Tab takes it there), Delete acts on the selection.
    view.rows().setFocus();
    press(Qt::Key_Delete);
    EXPECT_EQ(store.settings().noiseExclusions, GetParam().left);
}

INSTANTIATE_TEST_SUITE_P(
    TrashDragAddAndStore, SelectionThroughAChange,
    testing::Values(
        ListChange {{"trashAbove"},
                    [](SelectionThroughAChange &t) {
                        t.pickBuildAndDerivedData();
                        t.trash(0);
                    },
                    {"~/Library", "[.build]", "[DerivedData]", "Caches"},
                    {"~/Library", "Caches"}},
        ListChange {{"trashBetween"},
                    [](SelectionThroughAChange &t) {
                        t.click(1);
                        t.click(3, Qt::ControlModifier);
                        t.trash(2);
                    },
                    {"node_modules", "[~/Library]", "[DerivedData]", "Caches"},
                    {"node_modules", "Caches"}},
        ListChange {{"trashOneOfThem"},
                    [](SelectionThroughAChange &t) {
                        t.pickBuildAndDerivedData();
                        t.trash(2);
                    },
                    {"node_modules", "~/Library", "[DerivedData]", "Caches"},
                    {"node_modules", "~/Library", "Caches"}},
        // Equal texts are told apart by where they stand.
        ListChange {{"trashAboveOneOfEqualTexts"},
                    [](SelectionThroughAChange &t) {
                        t.setList({"dist", "build", "dist", "out"});
                        t.click(2);
                        t.trash(0);
                    },
                    {"build", "[dist]", "out"},
                    {"build", "out"}},
        ListChange {{"dragARowDown"},
                    [](SelectionThroughAChange &t) { t.drag(0, 5); },
                    {"~/Library", ".build", "DerivedData", "Caches", "[node_modules]"},
                    {"~/Library", ".build", "DerivedData", "Caches"}},
        ListChange {{"ctrlDragAnAddedRowIntoTheSelection"},
                    [](SelectionThroughAChange &t) {
                        t.pickBuildAndDerivedData();
                        t.drag(0, 4, Qt::ControlModifier);
                    },
                    {"~/Library", "[.build]", "[DerivedData]", "[node_modules]", "Caches"},
                    {"~/Library", "Caches"}},
        ListChange {{"ctrlDragARowFromBelowToTheTop"},
                    [](SelectionThroughAChange &t) {
                        t.pickBuildAndDerivedData();
                        t.drag(4, 0, Qt::ControlModifier);
                    },
                    {"[Caches]", "node_modules", "~/Library", "[.build]", "[DerivedData]"},
                    {"node_modules", "~/Library"}},
        // The new row's field takes the keyboard, which starts over from it.
        ListChange {{"add"},
                    [](SelectionThroughAChange &t) {
                        t.pickBuildAndDerivedData();
                        t.addPattern();
                    },
                    SelectionThroughAChange::kPatterns + QStringList {""},
                    SelectionThroughAChange::kPatterns + QStringList {""}},
        // A list from elsewhere cannot be mapped onto the rows.
        ListChange {{"listReplacedFromTheStore"},
                    [](SelectionThroughAChange &t) {
                        t.pickBuildAndDerivedData();
                        t.setList({"Caches", "DerivedData", ".build"});
                    },
                    {"Caches", "DerivedData", ".build"},
                    {"Caches", "DerivedData", ".build"}},
        ListChange {{"anotherSettingChanged"},
                    [](SelectionThroughAChange &t) {
                        t.pickBuildAndDerivedData();
                        t.changeAnotherSetting();
                    },
                    {"node_modules", "~/Library", "[.build]", "[DerivedData]", "Caches"},
                    {"node_modules", "~/Library", "Caches"}}),
    rowName);

TEST_F(SearchSettingsTest, DraggingMovesARowBeforeTheOneDroppedOn)
{
    drop(0, 3);
    EXPECT_EQ(store.settings().noiseExclusions,
              (QStringList {"~/Library", ".git", "node_modules"}));
    EXPECT_EQ(pattern(2)->text(), "node_modules");
    drop(2, 0);
    EXPECT_EQ(store.settings().noiseExclusions,
              (QStringList {"node_modules", "~/Library", ".git"}));
    EXPECT_EQ(listChanges, 2);
}

TEST_F(SearchSettingsTest, BlankAndDuplicatePatternsAreKeptAsTyped)
{
    setPatterns({"a", "a"});
    EXPECT_EQ(view.rows().rowCount(), 2);
    pattern(1)->setFocus();
    pattern(1)->selectAll();
    type("  ");
    EXPECT_EQ(saved(), (QStringList {"a", "  "}));
}

}  // namespace
