// What floats over the bottom of the window (the pane's toasts, the busy box
// of a long copy, the palette's toast) stands clear of the address bar, whose
// counts ("3 marked", "6 items") would be hidden under it, at the default
// font and at a large one, which makes the bar taller.

#include "ShellFixture.h"

#include "support/LabeledRow.h"
#include "support/NoFinder.h"
#include "views/browser/AddressBarView.h"
#include "views/browser/FileOperationFlows.h"
#include "views/browser/PaneBusyIndicator.h"
#include "views/browser/PaneToasts.h"
#include "views/browser/TransferFlow.h"
#include "views/common/FixedChooser.h"
#include "views/common/Toast.h"
#include "views/popovers/CommandPalettePresenter.h"
#include "views/popovers/CommandPaletteView.h"

#include <QDir>
#include <QLabel>

namespace {

struct FontCase : LabeledRow {
    qreal scale;  // of the application's font
};

class BottomBarOverlap
    : public ShellTest
    , public testing::WithParamInterface<FontCase> {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        QFont font = m_font;
        font.setPointSizeF(font.pointSizeF() * GetParam().scale);
        QApplication::setFont(font);
        makeTabs();
        shell = std::make_unique<AppShellView>(
            environment, StartedState {*state, *palette}, [this](ContentView &pane) {
                flows = new FileOperationFlows(
                    pane, {*state, chooser, alerts, finder, language, scheduler});
            });
        shell->resize(1000, 640);
        shell->show();
        shell->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(shell.get()));
        ASSERT_TRUE(QTest::qWaitFor([this] { return paneTable() && paneTable()->hasFocus(); }));
        for (const QString name : {"a.txt", "b.md", "c.txt"}) {
            putCursorOn(name);
            press(Qt::Key_Space);
        }
        ASSERT_TRUE(bar().markedCount()->isVisible());
    }

    void TearDown() override
    {
        shell.reset();
        QApplication::setFont(m_font);
    }

    ContentView &shellPane() const { return *shell->pane(); }
    FileTableView *paneTable() const
    {
        return shell->pane() ? &shell->pane()->fileTable() : nullptr;
    }
    AddressBarView &bar() const { return shellPane().addressBar(); }

    // Where a widget is on the shell.
    QRect onShell(const QWidget &widget) const
    {
        return QRect(widget.mapTo(shell.get(), QPoint(0, 0)), widget.size());
    }

    // The box stands on the shell, whole, above the address bar and clear of
    // its counts.
    void expectClearOfTheBar(const QWidget &box, const char *what) const
    {
        const QRect rect = onShell(box);
        const QRect barRect = onShell(bar());
        EXPECT_TRUE(shell->rect().contains(rect)) << what;
        EXPECT_LE(rect.bottom(), barRect.top()) << what << " reaches into the address bar";
        for (const QLabel *count : {bar().markedCount(), bar().itemCount()})
            EXPECT_FALSE(rect.intersects(onShell(*count)))
                << what << " covers " << count->text().toStdString();
    }

    // Lets a toast slide in to its place.
    void toastsComeToRest() { scheduler.advance(Toast::slideDuration * 2); }

    FixedChooser chooser;
    NoFinder finder;
    FileOperationFlows *flows = nullptr;

private:
    const QFont m_font = QApplication::font();
};

TEST_P(BottomBarOverlap, ThePanesToastsStandAboveTheBar)
{
    type('p');
    shellPane().toasts().showNotice(LocalizedText::fromKey(QStringLiteral("some.notice")));
    toastsComeToRest();
    const PaneToasts &toasts = shellPane().toasts();
    for (const Toast *toast : {&toasts.pathCopied(), &toasts.notice()}) {
        ASSERT_TRUE(toast->isVisible());
        expectClearOfTheBar(*toast, "a toast");
    }
}

TEST_P(BottomBarOverlap, TheBusyBoxOfALongCopyStandsAboveTheBar)
{
    ASSERT_NE(flows, nullptr);
    // Held at its start, the copy runs however fast the worker is: a step the
    // worker has finished before the window asks for its result hands that
    // result over at once, without the event loop.
    fs.ops.holdCopies();
    flows->transfers().startTransfer(TransferMode::copy, path("alpha"));
    scheduler.advance(PaneBusyIndicator::kDelay);
    const PaneBusyIndicator &busy = flows->busyIndicator();
    EXPECT_TRUE(busy.isVisible());
    expectClearOfTheBar(busy, "the busy box");
    fs.ops.releaseCopies();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !state->fileOperations().isFileWorkRunning(); }));
}

TEST_P(BottomBarOverlap, ThePalettesToastStandsAboveTheBar)
{
    tree.addFolder(QStringLiteral("gone"));
    bookmarks.add(tree.path(QStringLiteral("gone")));
    QDir(tree.path(QStringLiteral("gone"))).removeRecursively();
    palette->present();
    ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::focusWidget() != paneTable(); }));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("gone"));
    press(Qt::Key_Return);
    Toast *toast = shell->findChild<CommandPalettePresenter *>()->errorToast();
    ASSERT_TRUE(toast->isVisible());
    toastsComeToRest();
    expectClearOfTheBar(*toast, "the palette's toast");
    // Where the pane's own toasts stand: over the pane's middle.
    EXPECT_NEAR(onShell(*toast).center().x(), onShell(shellPane()).center().x(), 1);
}

INSTANTIATE_TEST_SUITE_P(Fonts, BottomBarOverlap,
                         testing::Values(FontCase {{"defaultFont"}, 1.0},
                                         FontCase {{"largeFont"}, 2.0},
                                         FontCase {{"hugeFont"}, 3.0}),
                         rowName);

}  // namespace
