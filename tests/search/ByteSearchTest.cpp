#include "search/index/ByteSearch.h"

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

}  // namespace
