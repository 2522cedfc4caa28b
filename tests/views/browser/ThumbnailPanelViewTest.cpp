// The thumbnail panel: what it shows for the cursor and the selection, its
// width, its resize handle, and when it reads thumbnails.
#include "PaneFixture.h"
#include "model/basics/DateText.h"

#include "state/thumbnails/QuickLookThumbnailLoader.h"
#include "state/thumbnails/ThumbnailPanelModel.h"
#include "support/LabeledRow.h"
#include "views/browser/ThumbnailPanelView.h"
#include "views/common/ElidedLines.h"
#include "views/common/Style.h"

#include <QCursor>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QTemporaryDir>

#include <cmath>

namespace {

using namespace std::chrono_literals;

// Answers every request at once with a small picture and remembers it.
class RecordingLoader final : public ThumbnailLoading {
public:
    // One entry per call, in the order the panel asked.
    QList<ThumbnailRequest> requests;
    // Returns an 8×8 red image without suspending and ignores the stop token, so every request is
    // answered at once.
    QCoro::Task<std::optional<QImage>> thumbnail(ThumbnailRequest request, std::stop_token) override
    {
        requests << request;
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::red);
        co_return image;
    }
};

// Counts the requests that reach the real loader.
class CountingLoader final : public ThumbnailLoading {
public:
    // Wraps the QuickLook loader, which keeps its cache in the given folder.
    explicit CountingLoader(QString cacheFolder)
        : m_real(std::move(cacheFolder))
    { }
    QStringList paths;
    QCoro::Task<std::optional<QImage>> thumbnail(ThumbnailRequest request,
                                                 std::stop_token stop) override
    {
        // The path is recorded before forwarding, so a request counts even if the real load never
        // finishes.
        paths << request.path;
        return m_real.thumbnail(std::move(request), std::move(stop));
    }

private:
    QuickLookThumbnailLoader m_real;
};

// The thumbnail panel built alone on the active tab's navigator, over the fixture's default tree.
class ThumbnailPanelTest : public PaneTest {
protected:
    std::unique_ptr<ThumbnailPanelView> panel;
    // Set only when makePanel builds its own RecordingLoader; the panel owns the loader, and this
    // pointer dangles once the panel is reset.
    RecordingLoader *loader = nullptr;

    // Passing a loader replaces the recording one, and loader then stays null.
    void makePanel(std::unique_ptr<ThumbnailLoading> withLoader = nullptr)
    {
        if (!withLoader) {
            auto recording = std::make_unique<RecordingLoader>();
            loader = recording.get();
            withLoader = std::move(recording);
        }
        panel = std::make_unique<ThumbnailPanelView>(language, scheduler, std::move(withLoader));
        panel->setNavigator(&navigator());
        // The panel keeps its own width; only the height is fixed at 500.
        panel->resize(panel->width(), 500);
        panel->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
    }

    // The panel holds a pointer to a navigator owned by the state, so it goes first.
    void TearDown() override
    {
        panel.reset();
        PaneTest::TearDown();
    }

    // Puts the cursor on a.txt, then extends the selection by one item twice, giving three
    // selected items.
    void selectThree()
    {
        putCursorOn(QStringLiteral("a.txt"));
        navigator().view().extendSelection(+1);
        navigator().view().extendSelection(+1);
    }
};

TEST_F(ThumbnailPanelTest, AFileShowsItsNameAndFacts)
{
    ASSERT_NO_FATAL_FAILURE(makePanel());
    putCursorOn(QStringLiteral("c.txt"));
    EXPECT_FALSE(panel->isShowingPlaceholder());
    EXPECT_EQ(panel->nameText(), QStringLiteral("c.txt"));
    const auto rows = panel->infoRows();
    // Kind, size and modified, in that order. With no translation loaded, labels and the size text
    // read as their keys.
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows.at(0).first, QStringLiteral("thumbnailPanel.kind"));
    EXPECT_EQ(rows.at(1).first, QStringLiteral("thumbnailPanel.size"));
    EXPECT_EQ(rows.at(1).second, QStringLiteral("fileSize.bytes.other"));
    EXPECT_EQ(rows.at(2).first, QStringLiteral("thumbnailPanel.modified"));
    // The date is formatted by the same dateText the panel uses, from the file's own modification
    // time.
    EXPECT_EQ(rows.at(2).second, dateText(QFileInfo(path(QStringLiteral("c.txt"))).lastModified()));
}

TEST_F(ThumbnailPanelTest, AFolderHasNoSizeRow)
{
    ASSERT_NO_FATAL_FAILURE(makePanel());
    putCursorOn(QStringLiteral("alpha"));
    EXPECT_EQ(panel->nameText(), QStringLiteral("alpha"));
    QStringList labels;
    for (const auto &row : panel->infoRows())
        labels << row.first;
    EXPECT_EQ(labels,
              (QStringList {QStringLiteral("thumbnailPanel.kind"),
                            QStringLiteral("thumbnailPanel.modified")}));
}

TEST_F(ThumbnailPanelTest, SeveralSelectedShowAStackAndTheirCount)
{
    ASSERT_NO_FATAL_FAILURE(makePanel());
    selectThree();
    // Checks the arrangement before the test relies on it.
    ASSERT_EQ(navigator().view().selectionIDs().size(), 3);
    EXPECT_TRUE(panel->isShowingPlaceholder());
    EXPECT_EQ(panel->placeholderSymbol(), QStringLiteral("square.stack"));
    EXPECT_EQ(panel->placeholderText(), QStringLiteral("thumbnailPanel.multiple"));
}

TEST_F(ThumbnailPanelTest, NothingToShowReadsAsEmpty)
{
    ASSERT_NO_FATAL_FAILURE(makePanel());
    // Before any cursor is set, the placeholder reads empty and has no symbol.
    EXPECT_EQ(panel->placeholderText(), QStringLiteral("thumbnailPanel.empty"));
    EXPECT_EQ(panel->placeholderSymbol(), QString());
    // Detaching the navigator also leads to the empty text.
    panel->setNavigator(nullptr);
    EXPECT_EQ(panel->placeholderText(), QStringLiteral("thumbnailPanel.empty"))
        << "no tab, nothing to show";
}

// --- Width -------------------------------------------------------------------------

struct WidthCase : LabeledRow {
    double stored;
    double shown;
    double side;
};

class ThumbnailPanelWidth : public testing::TestWithParam<WidthCase> { };

TEST_P(ThumbnailPanelWidth, IsClampedAndSizesTheImageBox)
{
    const WidthCase &c = GetParam();
    EXPECT_EQ(ThumbnailPanelView::displayedWidth(c.stored), c.shown);
    // Both are static, so the clamp can be checked without a widget.
    EXPECT_EQ(ThumbnailPanelView::imageSide(c.stored), c.side);
}

// In every row, side is shown minus 32. A stored width below 200 rises to 200 and one above 440
// drops to 440; NaN and infinity both fall back to 280.
INSTANTIATE_TEST_SUITE_P(Stored, ThumbnailPanelWidth,
                         testing::Values(WidthCase {{"narrowIsRaisedTo200"}, 150, 200, 168},
                                         WidthCase {{"inRangeStays"}, 300, 300, 268},
                                         WidthCase {{"wideIsCutTo440"}, 500, 440, 408},
                                         WidthCase {{"notANumberIs280"}, std::nan(""), 280, 248},
                                         WidthCase {{"infinityIs280"}, INFINITY, 280, 248}),
                         rowName);

// setWidth applies the same clamp to the widget's real width.
TEST_F(ThumbnailPanelTest, TheWidgetTakesTheClampedWidth)
{
    ASSERT_NO_FATAL_FAILURE(makePanel());
    panel->setWidth(150);
    EXPECT_EQ(panel->width(), 200);
    panel->setWidth(std::nan(""));
    EXPECT_EQ(panel->width(), 280);
}

TEST_F(ThumbnailPanelTest, ALongNameTakesAtMostThreeLinesEndingWithItsExtension)
{
    // 250 characters: as long as a Linux file name gets; then a 300-character
    // text through the same rule.
    QString name;
    // Appends 9-character pieces until the text reaches 246 characters, cuts it to exactly 246,
    // and adds ".pdf", giving 250 characters.
    while (name.size() < 246)
        name += QStringLiteral("longname_");
    name = name.left(246) + QStringLiteral(".pdf");
    // The file is added after SetUp built the tabs, so makeTabs runs again to list it.
    tree.addFile(name, "x");
    makeTabs();
    ASSERT_NO_FATAL_FAILURE(makePanel());
    // A layout fits when every line stays within the width in the headline font, there are one to
    // three lines, and the last line keeps the extension.
    const auto fits = [&](const QStringList &lines, int width) {
        const QFontMetrics metrics(Style::headline());
        for (const QString &line : lines) {
            if (metrics.horizontalAdvance(line) > width)
                return false;
        }
        return !lines.isEmpty() && lines.size() <= 3 && lines.last().endsWith(".pdf");
    };
    // The minimum, the maximum and the default width. The cursor is placed after each resize.
    for (const double width : {200.0, 440.0, 280.0}) {
        panel->setWidth(width);
        putCursorOn(name);
        EXPECT_TRUE(fits(panel->nameLines(), panel->nameWidth()))
            << width << ": " << panel->nameLines().join('|').toStdString();
        // The name is cut in its middle, so it still begins with its first characters.
        EXPECT_TRUE(panel->nameText().startsWith("longname_"));
    }
    const QStringList before = panel->nameLines();
    // The last loop width was 280; going back to 440 must lay the name out again.
    panel->setWidth(440);  // redone for the new width
    EXPECT_NE(panel->nameLines(), before);
    EXPECT_TRUE(fits(panel->nameLines(), panel->nameWidth()));

    // 296 ideographs plus ".pdf" make 300 characters. 248 is the image side for the default width
    // of 280 in the table above.
    const QString longer = QString(296, QChar(u'名')) + QStringLiteral(".pdf");
    EXPECT_TRUE(fits(middleElidedLines(longer, Style::headline(), 248, 3), 248));
}

// --- Resize handle -----------------------------------------------------------------

class ThumbnailPanelResizeTest : public ThumbnailPanelTest {
protected:
    // Every width passed to the resize callback, in order.
    QList<double> proposed;

    void SetUp() override
    {
        ThumbnailPanelTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(makePanel());
        // Every drag below starts from a width of 300.
        panel->setWidth(300);
        panel->setOnResize([this](double width) { proposed << width; });
    }

    QWidget *handle() const { return panel->resizeHandle(); }
    // Presses on the handle and drags to `x` pixels from the panel's left edge.
    void dragTo(int x)
    {
        // The press lands inside the handle, which is 6 pixels wide. The move is also reported in
        // handle coordinates, so negative x lies left of the panel.
        QTest::mousePress(handle(), Qt::LeftButton, {}, QPoint(2, 10));
        QTest::mouseMove(handle(), QPoint(x, 10));
    }
    void release(int x) { QTest::mouseRelease(handle(), Qt::LeftButton, {}, QPoint(x, 10)); }
};

TEST_F(ThumbnailPanelResizeTest, TheHandleIsTheLeftEdge)
{
    // A strip 6 pixels wide along the whole left edge.
    EXPECT_EQ(handle()->geometry(), QRect(0, 0, 6, panel->height()));
}

TEST_F(ThumbnailPanelResizeTest, DraggingLeftWidensByTheDistanceFromTheRightEdge)
{
    // With ample slack the width is the panel's width minus the pointer's x: 300 − (−50) = 350.
    panel->setListSlack(1000);
    dragTo(-50);
    release(-50);
    ASSERT_FALSE(proposed.isEmpty());
    EXPECT_EQ(proposed.last(), 350);
}

TEST_F(ThumbnailPanelResizeTest, WideningStopsAtTheListsSlack)
{
    // With no slack, widening is capped at the current 300. Narrowing is still allowed: 300 − 60 =
    // 240.
    panel->setListSlack(0);
    dragTo(-50);
    ASSERT_FALSE(proposed.isEmpty());
    EXPECT_EQ(proposed.last(), 300) << "the list has nothing to give";
    QTest::mouseMove(handle(), QPoint(60, 10));
    EXPECT_EQ(proposed.last(), 240) << "narrowing still works";
    release(60);
}

TEST_F(ThumbnailPanelResizeTest, APointerRightOfThePanelGivesTheMinimum)
{
    // 300 − 340 = −40, which the clamp raises to the minimum of 200.
    dragTo(panel->width() + 40);
    ASSERT_FALSE(proposed.isEmpty());
    EXPECT_EQ(proposed.last(), 200);
    release(panel->width() + 40);
}

TEST_F(ThumbnailPanelResizeTest, TheResizeCursorIsPushedOnceAndPoppedOnce)
{
    // A synthetic enter event at the same local, scene and global point inside the handle.
    QEnterEvent enter(QPointF(2, 10), QPointF(2, 10), handle()->mapToGlobal(QPointF(2, 10)));
    QApplication::sendEvent(handle(), &enter);
    EXPECT_TRUE(panel->holdsResizeCursor());
    ASSERT_TRUE(QGuiApplication::overrideCursor());
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::SizeHorCursor);
    dragTo(-30);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(handle(), &leave);
    // The override cursor stays pushed while a drag is in progress, even after the pointer leaves
    // the handle.
    EXPECT_TRUE(panel->holdsResizeCursor()) << "leaving the handle mid-drag keeps the cursor";
    release(-30);
    EXPECT_FALSE(panel->holdsResizeCursor()) << "released outside the handle";
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    QApplication::sendEvent(handle(), &enter);
    EXPECT_TRUE(panel->holdsResizeCursor());
    // Hiding the panel pops the cursor it pushed while hovered.
    panel->hide();
    EXPECT_FALSE(panel->holdsResizeCursor()) << "hidden while hovered";
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// --- Loading -----------------------------------------------------------------------

TEST_F(ThumbnailPanelTest, ALoadStartsOnlyOnceTheCursorRests)
{
    ASSERT_NO_FATAL_FAILURE(makePanel());
    const QStringList names {QStringLiteral("a.txt"), QStringLiteral("b.md"),
                             QStringLiteral("c.txt"), QStringLiteral("alpha")};
    // The cursor cycles over four names every 79 ms, and each move restarts the wait, so nothing
    // loads. One more millisecond makes 80 ms since the last move. With i = 19, 19 % 4 = 3 picks
    // "alpha".
    for (int i = 0; i < 20; ++i) {
        putCursorOn(names.at(i % names.size()));
        scheduler.advance(79ms);
    }
    EXPECT_TRUE(loader->requests.isEmpty());
    scheduler.advance(1ms);
    ASSERT_EQ(loader->requests.size(), 1);
    EXPECT_EQ(loader->requests.first().path, path(names.at(19 % names.size())));
    // The request is a square of thumbnailPoints times the device pixel ratio.
    const qreal side = ThumbnailPanelView::thumbnailPoints * panel->devicePixelRatioF();
    EXPECT_EQ(loader->requests.first().size, QSizeF(side, side));
    EXPECT_FALSE(panel->shownImage().isNull());

    // A new width changes only the layout; the thumbnail's size does not depend on it.
    panel->setWidth(400);
    scheduler.advance(1s);
    EXPECT_EQ(loader->requests.size(), 1) << "resizing reads nothing again";
}

TEST_F(ThumbnailPanelTest, BetweenStackAndEmptyNoLoadStarts)
{
    ASSERT_NO_FATAL_FAILURE(makePanel());
    // Goes from no cursor to a three-item stack and back to no selection, with a second of waiting
    // at each end.
    scheduler.advance(1s);
    selectThree();
    navigator().view().select(std::nullopt);
    scheduler.advance(1s);
    EXPECT_TRUE(loader->requests.isEmpty());
}

TEST_F(ThumbnailPanelTest, AnImageOfAnotherItemIsNeverShown)
{
    ASSERT_NO_FATAL_FAILURE(makePanel());
    putCursorOn(QStringLiteral("a.txt"));
    scheduler.advance(80ms);
    ASSERT_FALSE(panel->shownImage().isNull());
    // An answer published for another file than the one under the cursor.
    panel->model().load(path(QStringLiteral("c.txt")), QSizeF(8, 8));
    ASSERT_FALSE(panel->model().image().isNull());
    EXPECT_TRUE(panel->shownImage().isNull());
}

TEST_F(ThumbnailPanelTest, RealImagesAreReadOncePerSettledCursor)
{
    QTemporaryDir cache;
    for (int i = 0; i < 20; ++i) {
        // Twenty 1200×900 pictures named image00 to image19, each with a different hue.
        QImage image(1200, 900, QImage::Format_RGB32);
        image.fill(QColor::fromHsv(i * 17, 200, 200));
        ASSERT_TRUE(
            image.save(path(QStringLiteral("image%1.png").arg(i, 2, 10, QLatin1Char('0')))));
    }
    // The pictures are written after the tab first listed the folder, so it is reloaded.
    navigator().reload();
    auto counting = std::make_unique<CountingLoader>(cache.path());
    CountingLoader *loads = counting.get();
    ASSERT_NO_FATAL_FAILURE(makePanel(std::move(counting)));
    // Each move comes 20 ms after the previous one, under the 80 ms rest. The final 80 ms lets
    // only the last cursor load.
    for (int i = 0; i < 20; ++i) {
        putCursorOn(QStringLiteral("image%1.png").arg(i, 2, 10, QLatin1Char('0')));
        scheduler.advance(20ms);
    }
    scheduler.advance(80ms);
    // The real loader answers asynchronously, so this waits for up to 10 seconds.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !panel->shownImage().isNull(); }, 10000));
    EXPECT_EQ(loads->paths, QStringList {path(QStringLiteral("image19.png"))});
    // The real image is scaled down to the requested side.
    EXPECT_LE(std::max(panel->shownImage().width(), panel->shownImage().height()),
              int(ThumbnailPanelView::thumbnailPoints * panel->devicePixelRatioF()));
}

}  // namespace
