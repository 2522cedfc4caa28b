/*
 * Tests ThumbnailPanelModel, which asks a ThumbnailLoading for a picture of the current file and
 * shows only the answer to its latest load, along with the free functions thumbnailPanelDragWidth
 * and thumbnailPanelContent. A hand-driven loader records each request and suspends its coroutine
 * until the test answers by index or the stop token fires. This lets tests deliver answers out of
 * order, cancel loads, and outlive the model. Each load raises the model's generation.
 */
#include "state/thumbnails/ThumbnailPanelModel.h"
#include "state/thumbnails/ThumbnailPanelContent.h"
#include "support/LabeledRow.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>
#include <coroutine>
#include <limits>

namespace {

// A loader whose answers the test gives, in any order. Each request waits
// until answered; the answer resumes the waiting load at once. A cancelled
// request ends at once with none, as ThumbnailLoading asks, unless
// `keepsCancelledRequests` stands in for a loader that lets them go later.
class ManualThumbnailLoader final : public ThumbnailLoading {
public:
    // It is shared through shared_ptr by the suspended load, the stop callback and the test, so it
    // outlives whichever of them ends first.
    struct Pending {
        ThumbnailRequest request;
        std::optional<QImage> answer;
        std::coroutine_handle<> waiter;
        bool cancelled = false;
    };

    QCoro::Task<std::optional<QImage>> thumbnail(ThumbnailRequest request,
                                                 std::stop_token stop) override
    {
        auto pending = std::make_shared<Pending>();
        pending->request = std::move(request);
        requests.push_back(pending);
        const bool endsCancelled = !keepsCancelledRequests;
        // If stop was already requested, std::stop_callback runs this at once in the constructor.
        // The callback lives in the coroutine frame, so a stop after the load ends does nothing.
        const std::stop_callback onStop(stop, [pending, endsCancelled] {
            pending->cancelled = true;
            // The waiter is cleared before resuming, so it cannot be resumed twice, and tests read
            // an empty waiter as an ended load.
            if (endsCancelled && pending->waiter)
                std::exchange(pending->waiter, {}).resume();
        });
        Wait wait {pending,
                   endsCancelled};  // not a braced temporary: g++ 12 would destroy it twice
        co_await wait;
        co_return pending->answer;
    }

    void answer(std::size_t index, std::optional<QImage> image)
    {
        const std::shared_ptr<Pending> pending = requests.at(index);
        pending->answer = std::move(image);
        // Resuming runs the rest of the load inside this call, so the model's state can be checked
        // right after answer returns.
        std::exchange(pending->waiter, {}).resume();
    }

    std::vector<std::shared_ptr<Pending>> requests;
    bool keepsCancelledRequests = false;

private:
    struct Wait {
        std::shared_ptr<Pending> pending;
        bool endsCancelled;
        // A request already cancelled does not suspend, so the load returns at once with an empty
        // answer.
        bool await_ready() const noexcept { return endsCancelled && pending->cancelled; }
        void await_suspend(std::coroutine_handle<> waiter) { pending->waiter = waiter; }
        void await_resume() const noexcept { }
    };
};

QImage picture(Qt::GlobalColor color)
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

class ThumbnailPanelModelTest : public testing::Test {
protected:
    // The test keeps this raw pointer while the model owns the loader; both members are declared
    // in this order, so the loader exists before the model takes it.
    ManualThumbnailLoader *loader = new ManualThumbnailLoader;
    ThumbnailPanelModel model {std::unique_ptr<ThumbnailLoading>(loader)};
    const QSizeF size {880, 880};
};

TEST_F(ThumbnailPanelModelTest, AsksTheLoaderForTheFileAtTheGivenSize)
{
    model.load(QString("/a.png"), size);
    ASSERT_EQ(loader->requests.size(), 1u);
    EXPECT_EQ(loader->requests[0]->request, (ThumbnailRequest {"/a.png", size, 1.0}));
    EXPECT_EQ(model.url(), "/a.png");
    // The first load makes the generation 1.
    EXPECT_EQ(model.generation(), 1);

    loader->answer(0, picture(Qt::red));
    EXPECT_EQ(model.image().pixelColor(0, 0), QColor(Qt::red));
}

TEST_F(ThumbnailPanelModelTest, AnswerOfAnOlderLoadArrivingLastIsDropped)
{
    model.load(QString("/a.png"), size);
    model.load(QString("/b.png"), size);
    loader->answer(1, picture(Qt::blue));
    // b's answer arrives first and a's arrives later, yet the model keeps b's.
    loader->answer(0, picture(Qt::red));
    EXPECT_EQ(model.url(), "/b.png");
    EXPECT_EQ(model.image().pixelColor(0, 0), QColor(Qt::blue));
}

TEST_F(ThumbnailPanelModelTest, AnswerOfAnOlderLoadArrivingFirstIsDroppedToo)
{
    model.load(QString("/a.png"), size);
    model.load(QString("/b.png"), size);
    loader->answer(0, picture(Qt::red));
    // Even arriving first, the older answer is not shown, and the image stays null until the
    // latest load's own answer.
    EXPECT_TRUE(model.image().isNull());
    loader->answer(1, std::nullopt);
    EXPECT_TRUE(model.image().isNull());
}

TEST_F(ThumbnailPanelModelTest, LoadWithoutUrlClearsAtOnceAndDropsAnswersInFlight)
{
    model.load(QString("/a.png"), size);
    loader->answer(0, picture(Qt::red));
    model.load(QString("/b.png"), size);
    model.load(std::nullopt, size);
    EXPECT_EQ(model.url(), std::nullopt);
    EXPECT_TRUE(model.image().isNull());
    // The nullopt load clears the image at once and sends the loader nothing.
    EXPECT_EQ(loader->requests.size(), 2u);  // no request for "no file"

    loader->answer(1, picture(Qt::blue));
    EXPECT_TRUE(model.image().isNull());
}

TEST_F(ThumbnailPanelModelTest, LoadingTheSameFileAgainClearsFirstThenShowsTheNewAnswer)
{
    QSignalSpy urlChanges(&model, &ThumbnailPanelModel::urlChanged);
    QSignalSpy imageChanges(&model, &ThumbnailPanelModel::imageChanged);
    model.load(QString("/a.png"), size);
    loader->answer(0, picture(Qt::red));
    model.load(QString("/a.png"), size);
    // Reloading the same file clears the image before the new answer arrives.
    EXPECT_TRUE(model.image().isNull());
    loader->answer(1, picture(Qt::red));

    EXPECT_FALSE(model.image().isNull());
    EXPECT_EQ(urlChanges.count(), 1);  // the same text notifies once
    EXPECT_EQ(imageChanges.count(), 3);  // shown, cleared, shown again
}

TEST_F(ThumbnailPanelModelTest, ClearingWhatIsAlreadyClearNotifiesNobody)
{
    QSignalSpy imageChanges(&model, &ThumbnailPanelModel::imageChanged);
    model.load(std::nullopt, size);
    model.load(QString("/a.png"), size);
    loader->answer(0, std::nullopt);
    // A cleared model that receives an empty answer has nothing to change, so no signal is sent.
    EXPECT_EQ(imageChanges.count(), 0);
}

TEST_F(ThumbnailPanelModelTest, StoppingTheLoadCancelsTheRequest)
{
    std::stop_source source;
    model.load(QString("/a.png"), size, source.get_token());
    EXPECT_FALSE(loader->requests[0]->cancelled);
    source.request_stop();
    EXPECT_TRUE(loader->requests[0]->cancelled);
    EXPECT_FALSE(loader->requests[0]->waiter);  // the load has ended
    EXPECT_TRUE(model.image().isNull());
}

// Under LeakSanitizer a load left waiting would show as leaked frames.
TEST(ThumbnailPanelModelLifetime, DestroyingTheModelEndsTheLoadsStillWaiting)
{
    auto *loader = new ManualThumbnailLoader;
    // The pending entries are copied out so they can be read after the model and loader are
    // destroyed.
    std::vector<std::shared_ptr<ManualThumbnailLoader::Pending>> pending;
    {
        ThumbnailPanelModel model {std::unique_ptr<ThumbnailLoading>(loader)};
        model.load(QString("/a.png"), {100, 100});
        model.load(QString("/b.png"), {100, 100});
        pending = loader->requests;
    }
    for (const auto &request : pending) {
        EXPECT_TRUE(request->cancelled);
        EXPECT_FALSE(request->waiter);
    }
}

TEST(ThumbnailPanelModelLifetime, AnswerAfterTheModelIsGoneIsIgnored)
{
    auto *loader = new ManualThumbnailLoader;
    // With this flag, a stop marks the request cancelled without resuming it, so the test can
    // resume the load itself after the model is gone.
    loader->keepsCancelledRequests = true;
    auto model = std::make_unique<ThumbnailPanelModel>(std::unique_ptr<ThumbnailLoading>(loader));
    model->load(QString("/a.png"), {100, 100});
    auto pending = loader->requests[0];
    model.reset();  // destroys the loader; the suspended load lives on
    EXPECT_TRUE(pending->cancelled);
    pending->answer = picture(Qt::red);
    // The late resume must finish without reaching the destroyed model.
    std::exchange(pending->waiter, {}).resume();
}

struct DragCase : LabeledRow {
    // Each row gives the proposed width, the current width, the room left in the list, and the
    // expected width.
    double proposed, current, slack, expected;
};

class DragWidth : public testing::TestWithParam<DragCase> { };

TEST_P(DragWidth, FollowsTheRoomOfTheListWithinTheLimits)
{
    const DragCase &c = GetParam();
    EXPECT_EQ(thumbnailPanelDragWidth(c.proposed, c.current, c.slack), c.expected);
}

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Worked rows: 500 proposed from 300 with slack 50 stops at 350, and 100 is raised to the 200
// minimum. 600 with slack 500 stops at the 440 maximum. Negative or NaN slack keeps 300, a
// non-finite proposal keeps the current width, and when nothing is finite the result is 280.
INSTANTIATE_TEST_SUITE_P(
    Table, DragWidth,
    testing::Values(DragCase {"growsOnlyAsFarAsTheListGives", 500, 300, 50, 350},
                    DragCase {"growsWithinTheSlack", 320, 300, 50, 320},
                    DragCase {"shrinksToTheMinimum", 100, 300, 50, 200},
                    DragCase {"negativeSlackKeepsTheCurrentWidth", 320, 300, -20, 300},
                    DragCase {"neverBeyondTheMaximum", 600, 300, 500, 440},
                    DragCase {"infiniteProposalKeepsCurrent", kInfinity, 300, 50, 300},
                    DragCase {"nanProposalKeepsCurrent", kNaN, 300, 50, 300},
                    DragCase {"nanSlackCountsAsNegative", 320, 300, kNaN, 300},
                    DragCase {"nothingFiniteGivesTheDefault", kInfinity, kNaN, 50, 280}),
    rowName);

FileItem item(const char *path, bool isDirectory, qint64 size = 0)
{
    // The name is the last path segment, and every item gets the same date, so items differ only
    // by path, kind and size.
    return FileItem {path,
                     QString(path).section('/', -1),
                     isDirectory,
                     size,
                     QDateTime::fromSecsSinceEpoch(1'700'000'000),
                     {}};
}

struct ContentCase : LabeledRow {
    qsizetype selected;
    std::optional<QString> cursor;
    ThumbnailPanelContent expected;
};

class PanelContent : public testing::TestWithParam<ContentCase> { };

// The third name uses the composed é, one code point.
const QList<FileItem> kLoaded {item("/d/sub", true), item("/d/a.txt", false, 10),
                               item("/d/caf\u00e9", false, 20)};

TEST_P(PanelContent, FollowsTheSelectionAndTheCursor)
{
    const ContentCase &c = GetParam();
    EXPECT_TRUE(thumbnailPanelContent(kLoaded, c.selected, c.cursor) == c.expected);
}

// Three selected gives multiple(3) wherever the cursor is, while 0 or 1 selected follow the
// cursor. A cursor on a path missing from the loaded list gives empty.
INSTANTIATE_TEST_SUITE_P(
    Table, PanelContent,
    testing::Values(ContentCase {"cursorOnFolder", 1, QString("/d/sub"),
                                 ThumbnailPanelContent::folder(kLoaded[0])},
                    ContentCase {"cursorOnFileNothingSelected", 0, QString("/d/a.txt"),
                                 ThumbnailPanelContent::file(kLoaded[1])},
                    ContentCase {"threeSelectedWhereverTheCursor", 3, QString("/d/sub"),
                                 ThumbnailPanelContent::multiple(3)},
                    ContentCase {"noCursor", 1, std::nullopt, ThumbnailPanelContent::empty()},
                    ContentCase {"cursorOnAnItemNotLoaded", 1, QString("/d/gone"),
                                 ThumbnailPanelContent::empty()},
                    // On Linux the two spellings of "café" are two files.
                    ContentCase {"decomposedCursorIsNotTheComposedName", 1,
                                 QString::fromUtf8("/d/cafe\u0301"),
                                 ThumbnailPanelContent::empty()}),
    rowName);

TEST(PanelContent, ReloadedFolderWithANewDateIsADifferentContent)
{
    FileItem later = kLoaded[0];
    // Moving the folder's date by 60 s must make the contents unequal, so the comparison includes
    // the item's date.
    later.modificationDate = later.modificationDate->addSecs(60);
    EXPECT_FALSE(thumbnailPanelContent(kLoaded, 0, QString("/d/sub"))
                 == thumbnailPanelContent({later}, 0, QString("/d/sub")));
}

}  // namespace
