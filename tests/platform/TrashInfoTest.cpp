/*
 * Checks two things: the text of a trash info record, and the names chosen for trash entries. The
 * record has a header, a percent-encoded Path line, and a DeletionDate line in local time with no
 * zone. Entry names depend on the attempt. Attempt 0 keeps the name. Attempts 1 to 8 put the
 * number attempt + 1 before the extension. Later attempts put the given random value there as 8
 * hex digits. The result is shortened to fit a byte limit, cutting only between whole UTF-8
 * characters.
 */
#include "platform/files/TrashInfo.h"

#include "support/LabeledRow.h"

#include <QString>

#include <gtest/gtest.h>

namespace {

// This returns the value of the Path line, or an empty array if no such line exists.
QByteArray pathLineOf(const QByteArray &path)
{
    const QByteArray text = TrashInfo {path, QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9))}.text();
    for (const QByteArray &line : text.split('\n')) {
        if (line.startsWith("Path="))
            return line.mid(5);
    }
    return {};
}

struct EncodingCase : LabeledRow {
    QByteArray path, encoded;
};

class TrashInfoPath : public testing::TestWithParam<EncodingCase> { };

TEST_P(TrashInfoPath, IsPercentEncodedSoEveryByteReadsBack)
{
    const EncodingCase &c = GetParam();
    EXPECT_EQ(pathLineOf(c.path), c.encoded);
    // Decoding the written value must give back every original byte.
    EXPECT_EQ(QByteArray::fromPercentEncoding(c.encoded), c.path);
}

// Letters, digits, "-", "_", ".", "~" and "/" stay as they are. A space, "%", a newline, "=", "#"
// and any non-ASCII byte are encoded.
INSTANTIATE_TEST_SUITE_P(
    Names, TrashInfoPath,
    testing::Values(EncodingCase {"plainStaysReadable", "/home/u/a-b_c.d~e", "/home/u/a-b_c.d~e"},
                    EncodingCase {"relativeToAVolume", "docs/a.txt", "docs/a.txt"},
                    EncodingCase {"space", "/u/a b", "/u/a%20b"},
                    EncodingCase {"percentSign", "/u/100%.txt", "/u/100%25.txt"},
                    EncodingCase {"newlineCannotEndTheLine", "/u/a\nb", "/u/a%0Ab"},
                    EncodingCase {"equalsAndHash", "/u/a=b#c", "/u/a%3Db%23c"},
                    EncodingCase {"japanese", QStringLiteral("/u/\u65e5\u672c").toUtf8(),
                                  "/u/%E6%97%A5%E6%9C%AC"},
                    EncodingCase {"bytesThatAreNotText", "/u/\xff\xfe", "/u/%FF%FE"}),
    rowName);

TEST(TrashInfo, HasTheHeaderAndLocalDateWithoutAZone)
{
    const QDateTime local(QDate(2024, 3, 5), QTime(7, 8, 9), Qt::LocalTime);
    // The date is written as local time, to the second, with no zone suffix.
    EXPECT_EQ(TrashInfo({"/u/a", local}).text(),
              "[Trash Info]\nPath=/u/a\nDeletionDate=2024-03-05T07:08:09\n");
    // A time in another zone is written as the local time it stands for.
    EXPECT_EQ(TrashInfo({"/u/a", local.toUTC()}).text(), TrashInfo({"/u/a", local}).text());
}

struct NameCase : LabeledRow {
    QByteArray name;
    int attempt;
    qsizetype maxBytes;
    QByteArray expected;
};

class TrashEntryName : public testing::TestWithParam<NameCase> { };

TEST_P(TrashEntryName, IsUniquePerAttemptAndFitsTheLimit)
{
    const NameCase &c = GetParam();
    // 0x2a is the random value. It appears as "0000002a" from attempt 9 onward.
    const QByteArray name = trashEntryName(c.name, c.attempt, c.maxBytes, 0x2a);
    EXPECT_EQ(name, c.expected);
    EXPECT_LE(name.size(), c.maxBytes);
    // Shortening never cuts a character in two.
    EXPECT_EQ(QString::fromUtf8(name).toUtf8(), name);
}

// This name is 251 + 4 = 255 bytes long.
const QByteArray k255 = QByteArray(251, 'x') + ".txt";
const QByteArray kJapanese = QStringLiteral("\u65e5").toUtf8().repeated(85);  // 255 bytes

// At a limit of 245 bytes, the 255-byte name keeps 241 + 4 bytes, or 239 + 6 bytes once ".2" is
// added. The Japanese name keeps 81 characters (243 bytes), since 82 would need 246. With room for
// only 4 bytes, the extension is dropped, giving "ab.2". The 9-byte random suffix alone exceeds 8,
// so no name is possible and the result is empty. An extension of 17 letters is treated as part of
// the name.
INSTANTIATE_TEST_SUITE_P(
    Names, TrashEntryName,
    testing::Values(NameCase {"firstTryIsTheName", "a.txt", 0, 245, "a.txt"},
                    NameCase {"numberBeforeTheExtension", "a.txt", 1, 245, "a.2.txt"},
                    NameCase {"lastNumber", "a.txt", 8, 245, "a.9.txt"},
                    NameCase {"thenRandom", "a.txt", 9, 245, "a.0000002a.txt"},
                    NameCase {"hiddenNameHasNoExtension", ".bashrc", 1, 245, ".bashrc.2"},
                    NameCase {"longExtensionIsPartOfTheName", "a.abcdefghijklmnopq", 1, 245,
                              "a.abcdefghijklmnopq.2"},
                    NameCase {"tooLongForTheRecordSuffix", k255, 0, 245,
                              QByteArray(241, 'x') + ".txt"},
                    NameCase {"tooLongWithANumber", k255, 1, 245, QByteArray(239, 'x') + ".2.txt"},
                    NameCase {"japaneseCutBetweenCharacters", kJapanese, 0, 245,
                              QStringLiteral("\u65e5").toUtf8().repeated(81)},
                    NameCase {"noRoomForTheExtension", "abcdef.txt", 1, 4, "ab.2"},
                    NameCase {"noRoomAtAll", "abc", 9, 8, ""}),
    rowName);

}  // namespace
