/*
 * Checks which kind of preview is built for each file. A picture is scaled down to fit the bounds,
 * text is cut at a byte limit, and a PDF shows its first page. Anything else gives a list of facts
 * that starts with the name. The fixture writes the files into a temporary tree before each test:
 * a 2000×1000 PNG, a one-page PDF, plain text, binary bytes, a file named .png that is not a
 * picture, and a folder. The preview helper fixes how sizes and dates are formatted, so a test can
 * tell which fact is which.
 */
#include "platform/preview/PreviewContent.h"
#include "platform/files/RegularFile.h"
#include "support/LabeledRow.h"
#include "support/TempTree.h"
#include "support/TwinNames.h"

#include <QImage>
#include <QMimeType>
#include <QPainter>
#include <QPdfWriter>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Sizes and dates written so that a test sees which fact is which.
PreviewContent preview(const QString &path, QSize bounds)
{
    // A size of 3 bytes is written as "3 B".
    return makePreviewContent(path, bounds,
                              {[](qint64 bytes) { return QStringLiteral("%1 B").arg(bytes); },
                               [](const QDateTime &modified) {
                                   // The quoted 'date' is literal text in the Qt format, so every
                                   // date fact starts with "date ".
                                   return modified.toString(QStringLiteral("'date' yyyy"));
                               }});
}

class PreviewContentTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A 2:1 picture makes the scaled size easy to predict: bounds of 400×400 give 400×200.
        QImage picture(2000, 1000, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        ASSERT_TRUE(picture.save(tree.path("wide.png")));
        // The PDF is complete only once the painter ends, which has to happen before any test
        // reads it.
        QPdfWriter pdf(tree.path("letter.pdf"));
        QPainter painter(&pdf);
        painter.drawText(100, 100, "Dear reader");
        painter.end();
    }

    TempTree tree {{"notes.txt", "first line\nsecond line\n"},
                   {"blob.bin", "\x01\x02\x03\x04\x05"},
                   {"broken.png", "not a picture"},
                   {"folder/", ""}};
};

TEST_F(PreviewContentTest, PictureIsScaledDownToFitTheBounds)
{
    const PreviewContent content = preview(tree.path("wide.png"), {400, 400});
    EXPECT_EQ(content.kind, PreviewContent::Kind::image);
    EXPECT_EQ(content.image.size(), QSize(400, 200));
}

TEST_F(PreviewContentTest, SmallPictureKeepsItsSize)
{
    // Pictures are only ever scaled down, so bounds of 4000×4000 leave 2000×1000 unchanged.
    const PreviewContent content = preview(tree.path("wide.png"), {4000, 4000});
    EXPECT_EQ(content.image.size(), QSize(2000, 1000));
}

TEST_F(PreviewContentTest, TextShowsItsContent)
{
    const PreviewContent content = preview(tree.path("notes.txt"), {400, 400});
    EXPECT_EQ(content.kind, PreviewContent::Kind::text);
    EXPECT_EQ(content.text, "first line\nsecond line\n");
}

TEST_F(PreviewContentTest, TextStopsAtTheLimitWithoutABrokenCharacter)
{
    // A two-byte "é" straddles the limit: its first byte must not show as U+FFFD.
    const QByteArray text = QByteArray(kPreviewTextLimit - 1, 'a') + "\xc3\xa9 and more";
    tree.addFile("long.txt", text);
    const PreviewContent content = preview(tree.path("long.txt"), {400, 400});
    EXPECT_EQ(content.kind, PreviewContent::Kind::text);
    // The expected text is exactly limit − 1 characters, so the partial character is dropped
    // whole.
    EXPECT_EQ(content.text, QString(kPreviewTextLimit - 1, 'a'));
}

TEST_F(PreviewContentTest, PdfShowsItsFirstPage)
{
    // The exact page size is not fixed here, only that the page fits inside the bounds.
    const PreviewContent content = preview(tree.path("letter.pdf"), {300, 300});
    EXPECT_EQ(content.kind, PreviewContent::Kind::pdfPage);
    EXPECT_FALSE(content.image.isNull());
    EXPECT_LE(content.image.width(), 300);
    EXPECT_LE(content.image.height(), 300);
}

struct FactsCase : LabeledRow {
    const char *relative;
    QString name;
    // The count is 4 for a file and 3 for a folder, which has no size fact.
    qsizetype factCount;  // name, kind, [size,] date
};

class PreviewFacts
    : public PreviewContentTest
    , public testing::WithParamInterface<FactsCase> { };

TEST_P(PreviewFacts, ShowTheNameAndFactsOfWhatHasNoPreview)
{
    const PreviewContent content = preview(tree.path(GetParam().relative), {400, 400});
    EXPECT_EQ(content.kind, PreviewContent::Kind::facts);
    ASSERT_EQ(content.facts.size(), GetParam().factCount);
    // The name fact comes first, whatever the file contains.
    EXPECT_EQ(content.facts.front(), GetParam().name);
    // The date is the owner's to write, like the size.
    EXPECT_TRUE(content.facts.back().startsWith(QStringLiteral("date ")))
        << content.facts.back().toStdString();
}

// broken.png shows that a picture extension is not enough: content that fails to decode falls back
// to facts.
INSTANTIATE_TEST_SUITE_P(Files, PreviewFacts,
                         testing::Values(FactsCase {"binary", "blob.bin", "blob.bin", 4},
                                         FactsCase {"undecodablePicture", "broken.png",
                                                    "broken.png", 4},
                                         FactsCase {"folderHasNoSize", "folder", "folder", 3}),
                         rowName);

// Opening a named pipe for reading blocks until a writer comes: the preview
// must describe it without opening it.
TEST_F(PreviewContentTest, NamedPipeIsDescribedWithoutBeingOpened)
{
    const QString pipe = tree.path("pipe");
    // mkfifo returns 0 on success. The pipe is readable and writable by its owner only.
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // The regular-file opener refuses the pipe instead of blocking on it.
    EXPECT_EQ(openRegularFile(pipe), nullptr);
    const PreviewContent content = preview(pipe, {400, 400});
    EXPECT_EQ(content.kind, PreviewContent::Kind::facts);
    EXPECT_EQ(content.facts.value(0), "pipe");
    // The MIME type comes from the file's kind alone, without reading it.
    EXPECT_EQ(mimeTypeWithoutOpening(pipe).name(), "inode/fifo");
}

TEST_F(PreviewContentTest, MissingFileGivesFactsOfItsName)
{
    // A path that does not exist still yields facts, starting with its name.
    const PreviewContent content = preview(tree.path("gone.txt"), {400, 400});
    EXPECT_EQ(content.kind, PreviewContent::Kind::facts);
    EXPECT_EQ(content.facts.value(0), "gone.txt");
}

// Of two names that read alike, each shows its own file.
TEST_F(PreviewContentTest, AnUndecodableNameShowsItsOwnFileNotItsTwin)
{
    // The two files have names that display alike but differ in their bytes.
    const TwinNames twins(tree.root());
    ASSERT_TRUE(twins.write(TwinNames::undecodableBytes, "mine\n"));
    ASSERT_TRUE(twins.write(TwinNames::validBytes, "the twin's\n"));
    const PreviewContent text = preview(twins.undecodable(), {400, 400});
    EXPECT_EQ(text.kind, PreviewContent::Kind::text);
    EXPECT_EQ(text.text, "mine\n");

    // Three non-text bytes turn the same file into a facts preview.
    ASSERT_TRUE(twins.write(TwinNames::undecodableBytes, QByteArray("\0\1\2", 3)));
    const PreviewContent facts = preview(twins.undecodable(), {400, 400});
    EXPECT_EQ(facts.kind, PreviewContent::Kind::facts);
    EXPECT_EQ(facts.facts.value(0), "bad\uFFFD");
    // Facts are ordered name, kind, size, date, so index 2 holds the size, formatted by the helper
    // as "3 B".
    EXPECT_EQ(facts.facts.value(2), "3 B");
}

}  // namespace
