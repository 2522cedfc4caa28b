// A toast whose text holds a long name (a notice, the palette's error) fits
// inside the pane it stands over and can be read: the pane at its least width
// beside the thumbnail panel, and as the pane is resized under it, in both
// languages.

#include "ShellFixture.h"

#include "model/settings/AppLanguage.h"
#include "support/LabeledRow.h"
#include "support/WrappedLines.h"
#include "views/browser/PaneToasts.h"
#include "views/common/Toast.h"
#include "views/popovers/CommandPalettePresenter.h"
#include "views/popovers/CommandPaletteView.h"

#include <QDir>
#include <QLabel>

namespace {

struct LongNameCase : LabeledRow {
    AppLanguage language;
    QString name;
};

// `unit` repeated up to `length` characters, then `ending`.
QString longName(const QString &unit, int length, const QString &ending)
{
    QString name;
    while (name.size() + ending.size() < length)
        name += unit;
    name.truncate(length - ending.size());
    return name + ending;
}

class LongToast
    : public ShellTest
    , public testing::WithParamInterface<LongNameCase> {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        language.setBundle(LanguageEnvironment::bundleForLanguage(GetParam().language));
        tree.addFile(name(), QByteArray("x"));
        makeShell();
        state->setThumbnailPanelVisible(true);
        shell->resize(shell->minimumSize());
        shell->show();
        shell->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(shell.get()));
        ASSERT_TRUE(QTest::qWaitFor([this] { return table().hasFocus(); }));
        ASSERT_EQ(pane().width(), Metrics::paneMinimumWidth);
    }

    const QString &name() const { return GetParam().name; }
    ContentView &pane() const { return *shell->pane(); }
    FileTableView &table() const { return pane().fileTable(); }
    Toast &notice() const { return pane().toasts().notice(); }

    // The notice of a file that no application opens.
    void openTheLongNamedFile()
    {
        opener.failure = FileOpenFailure::noApplication();
        putCursorOn(name());
        press(Qt::Key_Return);
        ASSERT_TRUE(notice().isVisible());
        ASSERT_TRUE(notice().text().contains(name()));
        scheduler.advance(Toast::slideDuration * 2);
    }

    // Where the toast stands in the pane's coordinates (the palette's toast
    // is the shell's, not the pane's).
    QRect placeOnPane(const Toast &toast) const
    {
        return {pane().mapFromGlobal(toast.mapToGlobal(QPoint(0, 0))), toast.size()};
    }

    // Once the layout has answered a resize, the toast has been fitted to
    // the pane's new width.
    void waitForTheToastToFit(const Toast &toast) const
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return pane().rect().contains(placeOnPane(toast)); }))
            << "the toast never came to stand inside the pane";
    }

    // The toast stands whole over the pane, every line of it fits the
    // capsule, and it shows its whole text, or a text cut in the middle that
    // keeps the sentence's beginning and its end.
    void expectReadable(const Toast &toast) const
    {
        const QRect onPane = placeOnPane(toast);
        EXPECT_TRUE(pane().rect().contains(onPane))
            << "the toast at x " << onPane.left() << " to " << onPane.right() << " over a pane "
            << pane().width() << " wide";
        const auto *label = toast.findChild<QLabel *>();
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(toast.rect().contains(label->geometry()));
        EXPECT_TRUE(
            readableLines(toast.lines(), label->fontMetrics(), label->width(), toast.text(), 10));
    }
};

TEST_P(LongToast, TheNoticeOfALongNameFitsThePaneAtItsLeastWidth)
{
    ASSERT_NO_FATAL_FAILURE(openTheLongNamedFile());
    ASSERT_NO_FATAL_FAILURE(expectReadable(notice()));
    // At this width the whole sentence is shown.
    EXPECT_EQ(withoutSpaces(notice().lines().join(QString())), withoutSpaces(notice().text()));
}

// Shown in a wide pane, the notice fits again at each width the pane takes
// while it is up, and the window settles there.
TEST_P(LongToast, TheNoticeFitsAgainAsThePaneIsResized)
{
    state->setThumbnailPanelVisible(false);
    shell->resize(1600, 640);
    ASSERT_TRUE(QTest::qWaitFor([this] { return pane().width() > 1000; }));
    ASSERT_NO_FATAL_FAILURE(openTheLongNamedFile());
    ASSERT_NO_FATAL_FAILURE(expectReadable(notice()));
    for (int width = 1600; width >= shell->minimumWidth(); width -= 173) {
        SCOPED_TRACE(width);
        shell->resize(width, 640);
        ASSERT_NO_FATAL_FAILURE(waitForTheToastToFit(notice()));
        ASSERT_NO_FATAL_FAILURE(expectReadable(notice()));
    }
    state->setThumbnailPanelVisible(true);
    shell->resize(shell->minimumSize());
    ASSERT_TRUE(QTest::qWaitFor([this] { return pane().width() == Metrics::paneMinimumWidth; }));
    ASSERT_NO_FATAL_FAILURE(waitForTheToastToFit(notice()));
    ASSERT_TRUE(notice().isVisible());
    expectReadable(notice());
}

TEST_P(LongToast, ThePalettesToastOfALongNameFitsThePane)
{
    const QString folder = QStringLiteral("alpha/") + name();
    tree.addFolder(folder);
    bookmarks.add(tree.path(folder));
    QDir(tree.path(folder)).removeRecursively();
    palette->present();
    ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::focusWidget() != &table(); }));
    // Its end, in letters a key press can type.
    QTest::keyClicks(QApplication::focusWidget(), name().right(6));
    press(Qt::Key_Return);
    Toast *toast = shell->findChild<CommandPalettePresenter *>()->errorToast();
    ASSERT_TRUE(toast->isVisible());
    ASSERT_TRUE(toast->text().contains(name()));
    scheduler.advance(Toast::slideDuration * 2);
    expectReadable(*toast);
}

const QString spaced = longName(QStringLiteral("a very long file name to test wrapping "), 200,
                                QStringLiteral(".xyz"));
const QString unbroken = longName(QStringLiteral("x"), 200, QStringLiteral(".xyz"));
// 255 bytes in UTF-8, the most a name may take.
const QString japanese
    = longName(QStringLiteral("長い名前のファイル"), 89, QStringLiteral(".notes"));

INSTANTIATE_TEST_SUITE_P(
    Names, LongToast,
    testing::Values(LongNameCase {{"englishWords"}, AppLanguage::en, spaced},
                    LongNameCase {{"englishUnbroken"}, AppLanguage::en, unbroken},
                    LongNameCase {{"japaneseWords"}, AppLanguage::ja, spaced},
                    LongNameCase {{"japaneseName"}, AppLanguage::ja, japanese}),
    rowName);

}  // namespace
