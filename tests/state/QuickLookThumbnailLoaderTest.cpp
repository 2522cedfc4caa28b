/*
 * Tests the thumbnail loader against a temporary tree that holds a 1000×500 red PNG and an empty
 * folder, with the cache root inside the same tree. The fixture can plant a cached thumbnail: a
 * 128×64 PNG under "normal", named by the MD5 hex of the file URL and carrying Thumb::URI and
 * Thumb::MTime text. Picture cases go through loader.thumbnail and wait on its QCoro task. Cases
 * that need the MIME type of a file that gives no picture call ThumbnailReader::read directly and
 * take the answer from result().
 */
#include "state/thumbnails/QuickLookThumbnailLoader.h"
#include "support/TempTree.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

QImage filled(QSize size, Qt::GlobalColor color)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

class ThumbnailReading : public testing::Test {
protected:
    // The 2:1 shape makes the scaling visible: fitting into 200×200 keeps the width and halves the
    // height, giving 200×100.
    void SetUp() override { ASSERT_TRUE(filled({1000, 500}, Qt::red).save(tree.path("wide.png"))); }

    // A cached thumbnail of `path` in the cache's "normal" (128 px) folder.
    void cache(const QString &path, Qt::GlobalColor color, qint64 mtime)
    {
        // The file name below is hashed from these same encoded URL bytes, the ones stored in
        // Thumb::URI, so name and text agree.
        const QByteArray uri = QUrl::fromLocalFile(path).toEncoded();
        const QString folder = cacheRoot + "/normal";
        QDir().mkpath(folder);
        QImage thumbnail = filled({128, 64}, color);
        thumbnail.setText("Thumb::URI", QString::fromLatin1(uri));
        // Tests make the entry fresh by passing the file's modification time in whole seconds, or
        // stale by passing ten seconds less.
        thumbnail.setText("Thumb::MTime", QString::number(mtime));
        ASSERT_TRUE(thumbnail.save(folder + "/"
                                   + QCryptographicHash::hash(uri, QCryptographicHash::Md5).toHex()
                                   + ".png"));
    }

    std::optional<QImage> thumbnail(const QString &path, QSizeF size, std::stop_token stop = {})
    {
        // The pixel ratio is fixed at 1.0, and waiting on the task lets each test read a plain
        // optional.
        return QCoro::waitFor(loader.thumbnail({path, size, 1.0}, stop));
    }

    // Declaration order sets construction order: the tree exists before cacheRoot is taken from
    // it, and cacheRoot is set before the loader is built from it.
    TempTree tree {{"folder/", ""}};
    QString cacheRoot = tree.path("cache");
    QuickLookThumbnailLoader loader {cacheRoot};
};

TEST_F(ThumbnailReading, DecodesAPictureScaledToFitTheRequest)
{
    const std::optional<QImage> image = thumbnail(tree.path("wide.png"), {200, 200});
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), QSize(200, 100));
    EXPECT_EQ(image->pixelColor(10, 10), QColor(Qt::red));
}

TEST_F(ThumbnailReading, FreshCachedThumbnailIsUsed)
{
    const QString path = tree.path("wide.png");
    cache(path, Qt::green, QFileInfo(path).lastModified().toSecsSinceEpoch());
    const std::optional<QImage> image = thumbnail(path, {100, 100});
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelColor(10, 10), QColor(Qt::green));
    // The green 128×64 cache entry is scaled down to fit 100×100, which gives 100×50.
    EXPECT_EQ(image->size(), QSize(100, 50));
}

TEST_F(ThumbnailReading, StaleCachedThumbnailIsIgnored)
{
    const QString path = tree.path("wide.png");
    cache(path, Qt::green, QFileInfo(path).lastModified().toSecsSinceEpoch() - 10);
    const std::optional<QImage> image = thumbnail(path, {100, 100});
    ASSERT_TRUE(image);
    // Red shows that the original was decoded and the stale green entry was passed over.
    EXPECT_EQ(image->pixelColor(10, 10), QColor(Qt::red));
}

TEST_F(ThumbnailReading, CachedThumbnailSmallerThanAskedIsNotBlownUp)
{
    const QString path = tree.path("wide.png");
    cache(path, Qt::green, QFileInfo(path).lastModified().toSecsSinceEpoch());
    const std::optional<QImage> image = thumbnail(path, {400, 400});
    ASSERT_TRUE(image);
    // 400 is wider than the 128 px entry, so the red original is decoded at 400×200 rather than
    // the green thumbnail being enlarged.
    EXPECT_EQ(image->pixelColor(10, 10), QColor(Qt::red));
    EXPECT_EQ(image->size(), QSize(400, 200));
}

// A named pipe opened for reading blocks until a writer comes, which would
// hang a worker for good: it must get no picture without being opened.
TEST_F(ThumbnailReading, NamedPipeIsRefusedWithoutHanging)
{
    const QString pipe = tree.path("pipe");
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    ThumbnailReader reader(cacheRoot);
    const ThumbnailAnswer answer
        = (reader.read(pipe, {100, 100}, std::make_shared<std::atomic<bool>>(false))).result();
    EXPECT_TRUE(answer.image.isNull());
    // No image comes back, yet the type is still named from the file kind.
    EXPECT_EQ(answer.type.name(), "inode/fifo");
}

TEST_F(ThumbnailReading, FolderGetsNoDecodedPicture)
{
    ThumbnailReader reader(cacheRoot);
    const ThumbnailAnswer answer
        = (reader.read(tree.path("folder"), {100, 100}, std::make_shared<std::atomic<bool>>(false)))
              .result();
    EXPECT_TRUE(answer.image.isNull());
    EXPECT_EQ(answer.type.name(), "inode/directory");
}

TEST_F(ThumbnailReading, CancelledRequestGivesNoImage)
{
    std::stop_source source;
    source.request_stop();
    // The token is stopped before the call, so the result is nullopt even though the picture is
    // readable.
    EXPECT_EQ(thumbnail(tree.path("wide.png"), {200, 200}, source.get_token()), std::nullopt);
}

TEST_F(ThumbnailReading, MissingFileAndEmptySizeGiveNoPicture)
{
    // A 0×0 size gives nullopt even for a readable picture; a missing file gives the reader's
    // answer a null image.
    EXPECT_EQ(thumbnail(tree.path("wide.png"), {0, 0}), std::nullopt);
    ThumbnailReader reader(cacheRoot);
    const ThumbnailAnswer answer = (reader.read(tree.path("gone.png"), {100, 100},
                                                std::make_shared<std::atomic<bool>>(false)))
                                       .result();
    EXPECT_TRUE(answer.image.isNull());
}

}  // namespace
