#include "model/basics/DateText.h"

#include "support/LabeledRow.h"

#include <QDateTime>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

struct DateCase : LabeledRow {
    QLocale locale;
    QTime time;
    const char *expected;
};

class DateTexts : public testing::TestWithParam<DateCase> { };

// The date as the file table, the thumbnail panel and the preview show it,
// whatever locale the machine runs in: the locale is handed in.
TEST_P(DateTexts, AbbreviatedDateWithTheShortTime)
{
    const QDateTime moment(QDate(2026, 12, 14), GetParam().time);  // local time
    EXPECT_EQ(dateText(moment, GetParam().locale), QString::fromUtf8(GetParam().expected));
    // A moment given in another zone is shown in local time.
    EXPECT_EQ(dateText(moment.toUTC(), GetParam().locale), QString::fromUtf8(GetParam().expected));
}

const QLocale us(QLocale::English, QLocale::UnitedStates);
const QLocale britain(QLocale::English, QLocale::UnitedKingdom);
const QLocale japan(QLocale::Japanese, QLocale::Japan);

INSTANTIATE_TEST_SUITE_P(
    Locales, DateTexts,
    testing::Values(DateCase {{"englishNight"}, us, QTime(1, 46), "Dec 14, 2026 at 1:46 AM"},
                    DateCase {{"englishAfternoon"}, us, QTime(13, 5), "Dec 14, 2026 at 1:05 PM"},
                    DateCase {{"englishDayFirst"}, britain, QTime(1, 46), "14 Dec 2026 at 01:46"},
                    DateCase {{"japaneseNight"}, japan, QTime(1, 46), "2026/12/14 1:46"},
                    DateCase {{"japaneseAfternoon"}, japan, QTime(13, 5), "2026/12/14 13:05"}),
    rowName);

}  // namespace
