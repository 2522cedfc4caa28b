#include "model/files/PathBytes.h"
#include "model/datafiles/CollectionFilesJson.h"
#include "support/LabeledRow.h"

#include <gtest/gtest.h>

namespace {

QString standIn(quint8 byte)
{
    return QChar(char16_t(0xDC80 + (byte - 0x80)));
}

struct PathBytesCase : LabeledRow {
    QByteArray bytes;
    QString text;
};

class PathBytes : public testing::TestWithParam<PathBytesCase> { };

// Every byte that is not part of well-formed UTF-8 stands for itself, and
// the text turns back into the very bytes.
TEST_P(PathBytes, StandForTheirBytesAndTurnBack)
{
    const PathBytesCase &c = GetParam();
    EXPECT_EQ(pathTextOfBytes(c.bytes), c.text);
    EXPECT_EQ(pathBytesOfText(c.text), c.bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, PathBytes,
    testing::Values(
        PathBytesCase {"Ascii", "/data/a b", "/data/a b"},
        PathBytesCase {"Utf8", "/\xe6\x97\xa5/\xf0\x9f\x98\x80", QString::fromUtf8("/日/😀")},
        // Its second half is a unit that also stands for a stray byte alone.
        PathBytesCase {"EmojiOfTheStandInRange", "/\xf0\x9f\x92\x80\xff",
                       QString::fromUtf8("/💀") + standIn(0xff)},
        PathBytesCase {"ReplacementCharacterIsUtf8", "/caf\xef\xbf\xbd", "/caf\uFFFD"},
        PathBytesCase {"StrayByte", "/caf\xff", "/caf" + standIn(0xff)},
        PathBytesCase {"Latin1", "/r\xe9sum\xe9", "/r" + standIn(0xe9) + "sum" + standIn(0xe9)},
        PathBytesCase {"CutShort", "/\xe6\x97", "/" + standIn(0xe6) + standIn(0x97)},
        PathBytesCase {"EncodedSurrogate", "/\xed\xa0\x80",
                       "/" + standIn(0xed) + standIn(0xa0) + standIn(0x80)},
        PathBytesCase {"Overlong", "/\xc0\xaf", "/" + standIn(0xc0) + standIn(0xaf)},
        PathBytesCase {"ValidAfterStray", "/\xff\xc3\xa9", "/" + standIn(0xff) + QString("é")}),
    rowName);

// A bookmark and a visited folder whose URL escapes are not UTF-8 are read as
// the bytes they name and written back exactly as they were.
TEST(FileUrls, EscapesThatAreNotUtf8AreWrittenBackAsTheyWere)
{
    const QByteArray bookmarks
        = R"({"schemaVersion":1,"bookmarks":[)"
          R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F",)"
          R"("url":"file:\/\/\/data\/caf%FF%ED%A0%80%C3%A9\/","addedAt":1.5}]})";
    const BookmarkFile file = decodeBookmarkFile(bookmarks);
    ASSERT_EQ(file.bookmarks.size(), 1);
    EXPECT_EQ(file.bookmarks.first().url,
              "/data/caf" + standIn(0xff) + standIn(0xed) + standIn(0xa0) + standIn(0x80)
                  + QString("é/"));
    EXPECT_EQ(encodeBookmarkFile(file), bookmarks);

    const QByteArray visits = R"({"schemaVersion":1,"entries":[{"url":"file:\/\/\/%FF"}]})";
    EXPECT_EQ(encodeVisitHistoryFile(decodeVisitHistoryFile(visits)), visits);
}

// A path held as text (a tag's key) keeps a byte that is not UTF-8 through
// a write and a read, instead of becoming "?".
TEST(FileTexts, LoneSurrogatesAreWrittenAsEscapes)
{
    TagStoreFile file;
    file.tags = {{"/caf" + standIn(0xff), "red"}, {QString::fromUtf8("/😀"), "blue"}};
    const QByteArray json = encodeTagStoreFile(file);
    EXPECT_TRUE(json.contains(R"("\/caf\udcff":"red")")) << json.constData();
    EXPECT_EQ(decodeTagStoreFile(json), file);
}

}  // namespace
