/*
 * Checks the names built for temporary items: the original name, a dot, the tag, then ".tmp", with
 * a leading dot when the item is hidden. The name is shortened until the UTF-8 bytes fit
 * kLongestFileName. Cuts happen only between whole characters, and no more is cut than needed.
 */
#include "platform/files/TemporaryName.h"

#include "support/LabeledRow.h"

#include <gtest/gtest.h>

namespace {

const QString kTag = QStringLiteral("0F4C2A8E-1B3D-4E5F-8A9B-0C1D2E3F4A5B");

struct Case : LabeledRow {
    QString name;
    TemporaryVisibility visibility;
    QString expectedStart;  // what is kept of the name, after any "."
};

class TemporaryNameTest : public testing::TestWithParam<Case> { };

TEST_P(TemporaryNameTest, FitsTheLimitAndKeepsWholeCharacters)
{
    const Case &row = GetParam();
    const QString made = temporaryItemName(row.name, kTag, row.visibility);
    // A hidden name costs one more byte, so one fewer byte of the name fits.
    const QString prefix = row.visibility == TemporaryVisibility::hidden ? "." : "";
    EXPECT_LE(made.toUtf8().size(), kLongestFileName);
    EXPECT_EQ(made, prefix + row.expectedStart + "." + kTag + ".tmp");
    // Nothing was cut that did not have to be.
    if (row.expectedStart != row.name) {
        // This builds the name one character longer than the one kept. If that character is the
        // first half of a surrogate pair, the next index skips to its end.
        qsizetype next = row.expectedStart.size() + 1;
        if (row.name.at(next - 1).isHighSurrogate())
            ++next;  // the next whole character
        const QString longer = row.name.left(next);
        // The longer name must exceed the limit, which shows the cut was the least possible. For
        // the Japanese row, 71 three-byte characters use 213 bytes, and 72 would need 216. In the
        // surrogate row, 211 + 4 = 215 bytes is over 213, so the emoji is dropped whole.
        EXPECT_GT((prefix + longer + "." + kTag + ".tmp").toUtf8().size(), kLongestFileName);
    }
}

// 41 bytes of ".<tag>.tmp" leave 214 bytes of name when shown, 213 when hidden.
INSTANTIATE_TEST_SUITE_P(
    Names, TemporaryNameTest,
    testing::Values(
        Case {"shortKept", "report.txt", TemporaryVisibility::shown, "report.txt"},
        Case {"fitsShown", QString(214, 'a'), TemporaryVisibility::shown, QString(214, 'a')},
        Case {"cutShown", QString(215, 'a'), TemporaryVisibility::shown, QString(214, 'a')},
        Case {"cutHidden", QString(214, 'a'), TemporaryVisibility::hidden, QString(213, 'a')},
        Case {"japaneseByWholeCharacters", QString(85, QChar(0x65E5)), TemporaryVisibility::hidden,
              QString(71, QChar(0x65E5))},
        Case {"surrogatePairNotSplit", QString(211, 'a') + QString::fromUcs4(U"\U0001F600"),
              TemporaryVisibility::hidden, QString(211, 'a')}),
    rowName);

}  // namespace
