/*
 * Tests the preview host: a pane over a folder holding two PNG pictures and one subfolder, with a
 * real PreviewWindow passed in as the pane's preview panel. The 'l' key in the table opens the
 * preview on the cursor's item. Arrow keys sent to the preview's own window move the navigator's
 * cursor, and the preview shows whatever the cursor lands on. Space, Escape and 'l' close it, and
 * so does activating the pane's window; after that, keys must reach the table again. A folder
 * never opens a preview.
 */
#include "PaneFixture.h"

#include "model/basics/DateText.h"
#include "platform/preview/PreviewWindow.h"
#include "support/LabeledRow.h"
#include "views/browser/PreviewHost.h"
#include "views/common/SizeText.h"

#include <QImage>
#include <QWindow>

namespace {

// A pane over two real pictures and a folder, with the program's preview
// window behind it.
class PreviewHostTest : public PaneTest {
protected:
    PreviewHostTest()
        : PaneTest({{"album/", ""}})
    { }

    // Declared in the derived fixture, so it is destroyed before the base's pane; that is why
    // TearDown resets the pane first. Sizes are formatted through the fixture's language and dates
    // through dateText.
    PreviewWindow panel {{[this](qint64 bytes) { return sizeText(language, bytes); },
                          [](const QDateTime &modified) { return dateText(modified); }}};

    void SetUp() override
    {
        // Two 40×30 pictures, one red and one blue, are written into the tree's root before
        // PaneTest::SetUp. That way they already exist when makeTabs builds the tabs and their
        // first listing.
        for (const auto &[name, color] : {std::pair {"one.png", Qt::red}, {"two.png", Qt::blue}}) {
            QImage image(40, 30, QImage::Format_RGB32);
            image.fill(color);
            ASSERT_TRUE(image.save(path(QLatin1String(name)), "PNG"));
        }
        PaneTest::SetUp();
        // The pane reads the panel from its ViewEnvironment when it is built, so this must be set
        // before showPane().
        previewPanel = &panel;
        ASSERT_NO_FATAL_FAILURE(showPane());
        // The tests press the preview key only once the pane reports a preview controller.
        ASSERT_TRUE(QTest::qWaitFor([this] { return pane->previewController() != nullptr; }, 5000));
    }
    // The pane's controller leaves the panel before the panel goes.
    void TearDown() override { pane.reset(); }

    // Sent to the preview's own window, not the focus widget: while the preview is open it holds
    // the keyboard.
    void pressInPreview(Qt::Key key) { QTest::keyClick(panel.window(), key); }
};

TEST_F(PreviewHostTest, KeysStepThroughThePicturesAndTheCursorFollows)
{
    putCursorOn(QStringLiteral("one.png"));
    // 'l' previews the item under the cursor.
    type('l');
    ASSERT_TRUE(QTest::qWaitFor([this] { return panel.isVisible(); }, 5000));
    EXPECT_TRUE(pane->isPreviewOpen());
    EXPECT_EQ(panel.content().kind, PreviewContent::Kind::image);
    EXPECT_EQ(panel.content().path, path(QStringLiteral("one.png")));

    // Right steps to the next item and moves the navigator's cursor along with the shown picture.
    pressInPreview(Qt::Key_Right);
    EXPECT_EQ(cursor(), path(QStringLiteral("two.png")));
    EXPECT_EQ(panel.content().path, path(QStringLiteral("two.png")));
    pressInPreview(Qt::Key_Right);
    EXPECT_EQ(cursor(), path(QStringLiteral("two.png"))) << "no step past the last";
    // Up and Down step in the same way as Left and Right.
    pressInPreview(Qt::Key_Up);
    EXPECT_EQ(cursor(), path(QStringLiteral("one.png")));
    pressInPreview(Qt::Key_Down);
    EXPECT_EQ(cursor(), path(QStringLiteral("two.png")));
    pressInPreview(Qt::Key_Left);
    EXPECT_EQ(cursor(), path(QStringLiteral("one.png")));

    // Escape hides the panel, and the pane also reports the preview as closed.
    pressInPreview(Qt::Key_Escape);
    EXPECT_FALSE(panel.isVisible());
    EXPECT_FALSE(pane->isPreviewOpen());
}

TEST_F(PreviewHostTest, ActivatingThePanesWindowClosesThePreview)
{
    putCursorOn(QStringLiteral("one.png"));
    type('l');
    ASSERT_TRUE(QTest::qWaitFor([this] { return panel.isVisible(); }, 5000));
    pressInPreview(Qt::Key_Right);
    // The preview window is activated first, so that activating the pane afterwards is a real
    // change of active window.
    panel.window()->requestActivate();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !pane->isActiveWindow(); }, 5000));

    // Bringing the pane's window back closes the preview. The cursor stays on two.png, and 'l'
    // then previews that item.
    pane->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !panel.isVisible(); }, 5000));
    EXPECT_FALSE(pane->isPreviewOpen());
    EXPECT_EQ(cursor(), path(QStringLiteral("two.png"))) << "the cursor stays on the last shown";
    // The keys are the pane's again.
    type('l');
    ASSERT_TRUE(QTest::qWaitFor([this] { return panel.isVisible(); }, 5000));
    EXPECT_EQ(panel.content().path, path(QStringLiteral("two.png")));
}

// The label from LabeledRow names each instantiated case through rowName.
struct ClosingCase : LabeledRow {
    Qt::Key key;
};

class PreviewClosing
    : public PreviewHostTest
    , public testing::WithParamInterface<ClosingCase> { };

// The preview had the keyboard; closed, it leaves the keys to nobody unless
// the pane's window takes them back (no window manager hands them on), and
// Up would go nowhere.
TEST_P(PreviewClosing, TheBrowserWindowTakesTheKeyboardBack)
{
    putCursorOn(QStringLiteral("one.png"));
    type('l');
    ASSERT_TRUE(QTest::qWaitFor([this] { return panel.isVisible(); }, 5000));
    // The preview must have taken activation from the pane before keys are sent to it.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !pane->isActiveWindow(); }, 5000));
    pressInPreview(Qt::Key_Right);
    ASSERT_EQ(cursor(), path(QStringLiteral("two.png")));

    // Each case closes the preview with a different key.
    pressInPreview(GetParam().key);
    ASSERT_FALSE(panel.isVisible());
    EXPECT_FALSE(pane->isPreviewOpen());
    // Polled, because activation comes back asynchronously. On failure, the message prints which
    // window is active instead.
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return QApplication::activeWindow() == pane->window() && table().hasFocus(); },
        5000))
        << "active: " << QApplication::activeWindow();
    // Up moves the cursor from two.png back to one.png only if the key reaches the table.
    press(Qt::Key_Up);
    EXPECT_EQ(cursor(), path(QStringLiteral("one.png")));
}

// Three closing keys: Space, Escape, and 'l', which also opened the preview.
INSTANTIATE_TEST_SUITE_P(Keys, PreviewClosing,
                         testing::Values(ClosingCase {{"space"}, Qt::Key_Space},
                                         ClosingCase {{"escape"}, Qt::Key_Escape},
                                         ClosingCase {{"previewKey"}, Qt::Key_L}),
                         rowName);

TEST_F(PreviewHostTest, ThePreviewOfAFolderDoesNotOpen)
{
    putCursorOn(QStringLiteral("album"));
    type('l');
    // Checked at once without waiting, so this only shows that no preview became visible
    // synchronously.
    EXPECT_FALSE(panel.isVisible());
    EXPECT_FALSE(pane->isPreviewOpen());
}

}  // namespace
