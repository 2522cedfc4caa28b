#include "search/index/ByteSearch.h"

#include "search/index/ByteFinder.h"

#include <gtest/gtest.h>

#include <random>
#include <string_view>

namespace {

TEST(FindBytes, FindsTheFirstOccurrenceAtEveryOffsetAndLength)
{
    // Every needle length against every position, including the tails that
    // the 16-byte steps do not cover and matches across step boundaries.
    std::mt19937 random(3);
    for (int round = 0; round < 400; ++round) {
        QByteArray hay;
        for (int n = int(random() % 80); n > 0; --n)
            hay.append(char('a' + random() % 3));
        const qsizetype start = hay.isEmpty() ? 0 : qsizetype(random() % hay.size());
        const QByteArray needle = round % 4 == 0 ? QByteArray("abcab").left(1 + round % 5)
                                                 : hay.mid(start, 1 + random() % 20);
        const std::size_t expected
            = std::string_view(hay.data(), std::size_t(hay.size()))
                  .find(std::string_view(needle.data(), std::size_t(needle.size())));
        EXPECT_EQ(findBytes(hay, needle),
                  expected == std::string_view::npos ? -1 : qsizetype(expected))
            << hay.constData() << " / " << needle.constData();
    }
    EXPECT_EQ(findBytes("abc", ""), 0);
    EXPECT_EQ(findBytes("", "a"), -1);
    EXPECT_EQ(findBytes("ab", "abc"), -1);
    EXPECT_EQ(findBytes(QByteArrayView("x\0y", 3), QByteArrayView("\0y", 2)), 1);
}

TEST(ByteFinder, FindsOnlyMatchesWhollyWithinTheStretchWhileReadingPastIt)
{
    // Stretches of one buffer read on to its end, as the name search reads
    // on past a name: a match that starts before the stretch or runs past
    // its end is not one, whether the step that sees it is full or not, in
    // each of the three searches (stretches up to 90 bytes, past the one
    // step of the searches for short ones).
    std::mt19937 random(5);
    for (int round = 0; round < 2000; ++round) {
        QByteArray bytes;
        for (int n = 1 + int(random() % 90); n > 0; --n)
            bytes.append(char('a' + random() % 3));
        const qsizetype from = qsizetype(random() % bytes.size());
        const qsizetype to = from + qsizetype(random() % (bytes.size() - from + 1));
        const QByteArray needle = bytes.mid(qsizetype(random() % bytes.size()), 1 + random() % 4);
        const std::size_t expected
            = std::string_view(bytes.data() + from, std::size_t(to - from))
                  .find(std::string_view(needle.data(), std::size_t(needle.size())));
        const qsizetype at = expected == std::string_view::npos ? -1 : from + qsizetype(expected);
        const ByteFinder finder(needle);
        const auto where = [&] {
            return QString("%1 [%2, %3) / %4")
                .arg(QString::fromLatin1(bytes))
                .arg(from)
                .arg(to)
                .arg(QString::fromLatin1(needle))
                .toStdString();
        };
        EXPECT_EQ(finder.find(bytes.data(), from, to, bytes.size()), at) << where();
        EXPECT_EQ(finder.findShort(bytes.data(), from, to, bytes.size()), at) << where();
        EXPECT_EQ(finder.contains(bytes.data(), from, to, bytes.size()), at >= 0) << where();
    }
}

}  // namespace
