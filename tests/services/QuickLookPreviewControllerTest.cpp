/*
 * Tests how a preview controller drives a shared preview panel over a list of files. present()
 * shows the start file, and the steps the panel takes afterwards are reported to the change
 * callback; closing reports the last index to the close callback and empties the controller. Among
 * the keys tried, the controller claims only plain Up and Down that have a neighbouring file, and
 * leaves the other keys to the panel. The fixture builds four files, two real pictures and two
 * texts, and records every callback index in changes and closes. Further tests cover refused
 * presents, presenting again while shown, a second controller taking the panel, and destroying the
 * controller.
 */
#include "services/desktop/QuickLookPreviewController.h"
#include "platform/preview/PreviewWindow.h"
#include "support/LabeledRow.h"
#include "support/TempTree.h"

#include <QImage>
#include <QKeyEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Builds the item for one file of the tree; its first field is the url the panel loads and that
// PresentRefuses deletes, and the remaining fields are left false, unset or empty.
FileItem fileAt(const TempTree &tree, const QString &name)
{
    return FileItem {tree.path(name), name, false, std::nullopt, std::nullopt, {}};
}

// The panel's sizes and dates do not matter here.
const FactFormatters bareFacts {[](qint64 bytes) { return QString::number(bytes); },
                                [](const QDateTime &modified) { return modified.toString(); }};

// Four files in the panel: a picture, two texts, another picture.
class QuickLookPreviewControllerTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A real 64×32 image saved twice, so that indexes 0 and 3 decode as Kind::image; the
        // ASSERTs stop the test if a save fails.
        QImage picture(64, 32, QImage::Format_RGB32);
        picture.fill(Qt::red);
        ASSERT_TRUE(picture.save(tree.path("a.png")));
        ASSERT_TRUE(picture.save(tree.path("d.png")));
        // This order fixes the indexes the tests expect: 0 a.png, 1 b.txt, 2 c.txt, 3 d.png.
        for (const char *name : {"a.png", "b.txt", "c.txt", "d.png"})
            files << fileAt(tree, name);
    }

    // Takes the controller as a parameter so tests can present through a second or a short-lived
    // controller while still recording into changes and closes.
    void present(qsizetype start, QuickLookPreviewController &to)
    {
        to.present(
            files, start, [this](qsizetype index) { changes << index; },
            [this](qsizetype index) { closes << index; });
    }

    // Sends a press and release to the panel's window, so a key takes the same route as one typed
    // by a user.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(panel.window(), key, modifiers);
    }

    // The file contents are what the text previews are compared against: "bee" at index 1 and
    // "sea" at index 2.
    TempTree tree {{"b.txt", "bee"}, {"c.txt", "sea"}};
    QList<FileItem> files;
    PreviewWindow panel {bareFacts};
    // Declared after panel, so it is built after the panel it refers to and destroyed before it.
    QuickLookPreviewController controller {panel};
    QList<qsizetype> changes;
    QList<qsizetype> closes;
};

TEST_F(QuickLookPreviewControllerTest, ShowsTheStartFileWithoutReportingIt)
{
    // The start file is shown, but changes stays empty: only later steps are reported.
    present(1, controller);
    EXPECT_TRUE(panel.isVisible());
    EXPECT_EQ(panel.currentIndex(), 1);
    EXPECT_EQ(panel.content().kind, PreviewContent::Kind::text);
    EXPECT_EQ(panel.content().text, "bee");
    EXPECT_TRUE(changes.isEmpty());
}

TEST_F(QuickLookPreviewControllerTest, ArrowsStepThroughPicturesAndTextsWithoutWrapping)
{
    // Trace: 0 (Up ignored), Down to 1, Right to 2, Down to 3, Down and Right at the end do
    // nothing, Left back to 2, giving changes 1, 2, 3, 2.
    present(0, controller);
    EXPECT_EQ(panel.content().kind, PreviewContent::Kind::image);

    press(Qt::Key_Up);  // at the first file: left to the panel, which ignores it
    press(Qt::Key_Down);
    EXPECT_EQ(panel.content().text, "bee");
    press(Qt::Key_Right);  // the panel's own step
    EXPECT_EQ(panel.content().text, "sea");
    press(Qt::Key_Down);
    EXPECT_EQ(panel.content().kind, PreviewContent::Kind::image);
    EXPECT_EQ(panel.content().path, tree.path("d.png"));
    press(Qt::Key_Down);  // at the last file
    press(Qt::Key_Right);
    press(Qt::Key_Left);

    EXPECT_EQ(changes, (QList<qsizetype> {1, 2, 3, 2}));
    EXPECT_EQ(panel.currentIndex(), 2);
}

struct CloseCase : LabeledRow {
    Qt::Key key;
};

class PanelCloses
    : public QuickLookPreviewControllerTest
    , public testing::WithParamInterface<CloseCase> { };

TEST_P(PanelCloses, ReportingTheLastIndexThenHoldingNoFiles)
{
    // Down moves from 1 to 2, so the close that follows reports 2.
    present(1, controller);
    press(Qt::Key_Down);
    press(GetParam().key);
    EXPECT_FALSE(panel.isVisible());
    EXPECT_EQ(closes, QList<qsizetype> {2});
    EXPECT_TRUE(controller.files().isEmpty());

    press(Qt::Key_Down);  // a closed, idle panel reports nothing more
    EXPECT_EQ(changes, QList<qsizetype> {2});
}

// Plain L, Space and Escape each close the panel.
INSTANTIATE_TEST_SUITE_P(Keys, PanelCloses,
                         testing::Values(CloseCase {"letterL", Qt::Key_L},
                                         CloseCase {"space", Qt::Key_Space},
                                         CloseCase {"escape", Qt::Key_Escape}),
                         rowName);

struct KeyCase : LabeledRow {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    // The text the key event carries, as a real keyboard would give it for that key and modifier.
    const char *text;
    qsizetype start;
    bool handled;
    qsizetype indexAfter;
};

class ControllerKeys
    : public QuickLookPreviewControllerTest
    , public testing::WithParamInterface<KeyCase> { };

// The event is handed straight to handlePreviewPanelKey, so the panel's own handling never runs; a
// key the controller leaves therefore leaves the index unchanged.
TEST_P(ControllerKeys, TakeOnlyPlainLAndInnerUpDown)
{
    const KeyCase &c = GetParam();
    present(c.start, controller);
    const QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers, c.text);
    EXPECT_EQ(controller.handlePreviewPanelKey(panel, event), c.handled);
    EXPECT_EQ(panel.currentIndex(), c.indexAfter);
}

// Only plain Up or Down with a file on that side is taken; modifiers, the ends of the list, Left,
// Right, Space, Escape and other letters are all returned unhandled.
INSTANTIATE_TEST_SUITE_P(
    Table, ControllerKeys,
    testing::Values(KeyCase {"downSteps", Qt::Key_Down, Qt::NoModifier, "", 1, true, 2},
                    KeyCase {"upSteps", Qt::Key_Up, Qt::NoModifier, "", 1, true, 0},
                    KeyCase {"upAtFirstIsLeft", Qt::Key_Up, Qt::NoModifier, "", 0, false, 0},
                    KeyCase {"downAtLastIsLeft", Qt::Key_Down, Qt::NoModifier, "", 3, false, 3},
                    KeyCase {"shiftDownIsLeft", Qt::Key_Down, Qt::ShiftModifier, "", 1, false, 1},
                    KeyCase {"ctrlUpIsLeft", Qt::Key_Up, Qt::ControlModifier, "", 1, false, 1},
                    KeyCase {"leftIsLeft", Qt::Key_Left, Qt::NoModifier, "", 1, false, 1},
                    KeyCase {"rightIsLeft", Qt::Key_Right, Qt::NoModifier, "", 1, false, 1},
                    KeyCase {"spaceIsLeft", Qt::Key_Space, Qt::NoModifier, " ", 1, false, 1},
                    KeyCase {"escapeIsLeft", Qt::Key_Escape, Qt::NoModifier, "\x1b", 1, false, 1},
                    KeyCase {"shiftLIsLeft", Qt::Key_L, Qt::ShiftModifier, "L", 1, false, 1},
                    KeyCase {"ctrlLIsLeft", Qt::Key_L, Qt::ControlModifier, "\x0c", 1, false, 1},
                    KeyCase {"otherLetterIsLeft", Qt::Key_J, Qt::NoModifier, "j", 1, false, 1}),
    rowName);

TEST_F(QuickLookPreviewControllerTest, ShiftLDoesNotClose)
{
    present(1, controller);
    // Unlike plain L in PanelCloses, Shift+L keeps the panel open.
    press(Qt::Key_L, Qt::ShiftModifier);
    EXPECT_TRUE(panel.isVisible());
    EXPECT_TRUE(closes.isEmpty());
}

struct RefusedCase : LabeledRow {
    qsizetype start;
    bool removeStartFile;
    bool emptyList;
};

class PresentRefuses
    : public QuickLookPreviewControllerTest
    , public testing::WithParamInterface<RefusedCase> { };

// Each refusal leaves the panel hidden, the controller without files and the panel without a
// controller.
TEST_P(PresentRefuses, DoingNothing)
{
    const RefusedCase &c = GetParam();
    if (c.emptyList)
        files.clear();
    if (c.removeStartFile)
        QFile::remove(files[c.start].url);
    present(c.start, controller);
    EXPECT_FALSE(panel.isVisible());
    EXPECT_TRUE(controller.files().isEmpty());
    EXPECT_EQ(panel.controller(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Table, PresentRefuses,
                         testing::Values(RefusedCase {"emptyList", 0, false, true},
                                         RefusedCase {"negativeIndex", -1, false, false},
                                         RefusedCase {"indexPastTheEnd", 4, false, false},
                                         RefusedCase {"missingStartFile", 2, true, false}),
                         rowName);

TEST_F(QuickLookPreviewControllerTest, PresentingAgainWhileShownReloadsInPlace)
{
    present(0, controller);
    // The new list is c.txt and d.png, so index 1 of it is d.png.
    files = {files[2], files[3]};
    QList<qsizetype> newChanges;
    controller.present(
        files, 1, [&newChanges](qsizetype index) { newChanges << index; }, [](qsizetype) {});

    EXPECT_TRUE(closes.isEmpty());  // no end of control in between
    EXPECT_EQ(newChanges, QList<qsizetype> {1});
    EXPECT_EQ(panel.content().path, tree.path("d.png"));
    EXPECT_EQ(controller.numberOfPreviewItems(), 2);
}

TEST_F(QuickLookPreviewControllerTest, AnotherPaneTakingThePanelClosesThisPanesPreview)
{
    QuickLookPreviewController other {panel};
    present(1, controller);
    QList<qsizetype> otherCloses;
    // Taking the shared panel ends the first controller's preview: its close callback gets its
    // current index, 1, and it drops its files; Escape then closes on behalf of the new owner,
    // reporting its index 0.
    other.present(
        {files[3]}, 0, [](qsizetype) {}, [&otherCloses](qsizetype index) { otherCloses << index; });

    EXPECT_EQ(closes, QList<qsizetype> {1});
    EXPECT_TRUE(controller.files().isEmpty());
    EXPECT_EQ(panel.controller(), &other);
    EXPECT_EQ(panel.content().path, tree.path("d.png"));
    press(Qt::Key_Escape);
    EXPECT_EQ(otherCloses, QList<qsizetype> {0});
}

TEST_F(QuickLookPreviewControllerTest, ControllerGoingAwayHidesThePanel)
{
    auto shortLived = std::make_unique<QuickLookPreviewController>(panel);
    present(0, *shortLived);
    // Destroying the controller hides the panel and detaches it; the Down press afterwards checks
    // that keys no longer reach it.
    shortLived.reset();
    EXPECT_FALSE(panel.isVisible());
    EXPECT_EQ(panel.controller(), nullptr);
    press(Qt::Key_Down);  // must not reach the destroyed controller
}

TEST(QuickLookPreviewController, IndexOutsideTheListServesTheRoot)
{
    PreviewWindow panel {bareFacts};
    QuickLookPreviewController controller {panel};
    // With nothing presented, index 0 lies outside the empty list just as -1 does, and both give
    // "/".
    EXPECT_EQ(controller.previewItemPath(0), "/");
    EXPECT_EQ(controller.previewItemPath(-1), "/");
}

}  // namespace
