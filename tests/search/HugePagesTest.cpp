#include "search/index/HugePages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <vector>

// A table of a huge page or more starts on a huge-page boundary (else its
// head is left in small pages, a page fault each), and holds every element
// asked for up to its last byte; a smaller one is allocated as usual.
TEST(HugePageAllocator, ALargeTableStartsOnAHugePageAndHoldsEveryElement)
{
    constexpr std::size_t hugePage = std::size_t(2) << 20;
    for (const std::size_t count :
         {std::size_t(10), hugePage / 4, hugePage / 4 + 1, std::size_t(2'520'001)}) {
        SCOPED_TRACE(count);
        std::vector<std::int32_t, HugePageAllocator<std::int32_t>> table;
        table.reserve(count);
        table.resize(count);
        std::iota(table.begin(), table.end(), 0);
        if (count * sizeof(std::int32_t) >= hugePage) {
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(table.data()) % hugePage, 0u);
        }
        EXPECT_EQ(table.front(), 0);
        EXPECT_EQ(table.back(), std::int32_t(count - 1));
        // Growing moves the elements into fresh room and gives the old back.
        table.push_back(-1);
        EXPECT_EQ(table[count - 1], std::int32_t(count - 1));
        EXPECT_EQ(table.back(), -1);
    }
}
