#include "state/navigation/DisplayOrderBin.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// An order's memory is handed out again only once its last holder let it
// go, and always empty: a list on screen must never be written under it.
TEST(DisplayOrderBin, HandsOutMemoryOnlyWhenTheLastHolderLetsGo)
{
    const auto bin = std::make_shared<DisplayOrderBin>();
    DisplayOrder made = bin->take(1000);
    made.assign(1000, 7);
    const qint32 *memory = made.data();
    std::shared_ptr<const DisplayOrder> shown = bin->share(std::move(made));
    std::shared_ptr<const DisplayOrder> alsoShown = shown;

    shown.reset();
    const DisplayOrder whileHeld = bin->take(1000);
    EXPECT_NE(whileHeld.data(), memory);
    EXPECT_EQ(*alsoShown, DisplayOrder(1000, 7));

    alsoShown.reset();
    const DisplayOrder again = bin->take(500);
    EXPECT_TRUE(again.empty());
    EXPECT_GE(again.capacity(), 1000u);
    EXPECT_EQ(again.data(), memory);
}

// Orders outlive the bin's other holders: the last one still has a bin to
// go back to.
TEST(DisplayOrderBin, AnOrderOutlivingItsCatalogGoesBackSafely)
{
    auto bin = std::make_shared<DisplayOrderBin>();
    std::shared_ptr<const DisplayOrder> shown = bin->share(DisplayOrder(10, 1));
    bin.reset();
    EXPECT_EQ(shown->size(), 10u);
    shown.reset();
}

}  // namespace
