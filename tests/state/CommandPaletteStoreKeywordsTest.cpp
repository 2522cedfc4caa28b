/*
 * Checks the English keyword strings used to find each plain command and each sort-by command, and
 * their fixed text for a few cases.
 */
#include "state/palette/CommandPaletteStoreKeywords.h"

#include "model/files/SortKey.h"

#include <gtest/gtest.h>

namespace {

TEST(PaletteKeywords, EveryCommandCanBeFoundByEnglishWords)
{
    for (const KeyCommand &command : KeyCommand::plainCommands())
        EXPECT_FALSE(paletteKeywords(command).isEmpty()) << int(command.kind());
    for (SortKey key : {SortKey::name, SortKey::dateModified, SortKey::size, SortKey::kind})
        EXPECT_TRUE(paletteKeywords(KeyCommand::sortBy(key)).startsWith("sort by ")) << int(key);
}

TEST(PaletteKeywords, SortKeysAndTagIndicesHaveTheirOwnWords)
{
    EXPECT_EQ(paletteKeywords(KeyCommand::sortBy(SortKey::kind)), "sort by kind type");
    EXPECT_EQ(paletteKeywords(KeyCommand::sortBy(SortKey::dateModified)), "sort by date modified");
    // The tag index does not change the words: 1 and 9 give the same keywords.
    EXPECT_EQ(paletteKeywords(KeyCommand::assignTag(1)), "tag color label");
    EXPECT_EQ(paletteKeywords(KeyCommand::assignTag(9)), "tag color label");
    EXPECT_EQ(paletteKeywords(KeyCommand::Case::deleteMarked), "delete marked trash remove");
}

}  // namespace
