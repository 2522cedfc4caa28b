/*
 * Tests the tag commands of AppState: assignTag, clearTag and cycleTag. The fixture sets up three
 * files and a three-colour palette, and marks or selects items in the active tab. Each test then
 * checks the tag store's map, or after the debounce the saved tags.json. The targets are the
 * marked items that are still listed, or the cursor item when nothing is marked. assignTag takes a
 * palette index counted from 1, so 1 is red and 3 is blue. The last test shows the commands read
 * the tag and settings stores passed in AppState::Stores, not the fixture's own.
 */
#include "AppStateFixture.h"
#include "support/LabeledRow.h"

namespace {

using TagMap = QMap<QString, QString>;

// /f holds a, b and c; the palette is red, green, blue.
class TagCommands : public AppStateTest {
protected:
    TagCommands()
    {
        tree.addFile("f/a");
        tree.addFile("f/b");
        tree.addFile("f/c");
        // The palette is written to the settings store before makeState, so the state is built
        // over a store that already holds red, green and blue.
        AppSettings palette = settings.settings();
        palette.tagPalette = {
            {"red", "Red", "#FF0000"}, {"green", "Green", "#00FF00"}, {"blue", "Blue", "#0000FF"}};
        settings.setSettings(palette);
        makeState({"f"});
    }

    // Turns a bare name into the absolute path the tag store keys on.
    QString at(const char *name) const { return tree.path(QStringLiteral("f/") + name); }

    // Builds an expected map from name and palette-id pairs, so tests can compare against
    // tags.all() directly.
    TagMap tagged(std::initializer_list<std::pair<const char *, const char *>> entries) const
    {
        TagMap map;
        for (const auto &[name, id] : entries)
            map.insert(at(name), id);
        return map;
    }
};

TEST_F(TagCommands, AssigningATagAllTargetsCarryTakesItOff)
{
    // b already carries green, so marking a and b makes the targets partly tagged.
    tags.setAll(tagged({{"b", "green"}}));
    markInActive({"f/a", "f/b"});
    // Index 2 is green; a gains it and b keeps it. The second call finds every target already
    // green and takes the tag off both.
    state->assignTag(2);
    EXPECT_EQ(tags.all(), tagged({{"a", "green"}, {"b", "green"}}));
    state->assignTag(2);
    EXPECT_EQ(tags.all(), TagMap {});

    state->assignTag(3);
    afterTheDebounce();
    // Only blue is saved, and only after the debounce; the slashes in the paths appear escaped in
    // the JSON text.
    EXPECT_EQ(dataFile("tags.json"),
              R"({"schemaVersion":1,"tags":{"ROOT\/f\/a":"blue","ROOT\/f\/b":"blue"}})");
}

TEST_F(TagCommands, APaletteIndexOutsideThePaletteDoesNothing)
{
    markInActive({"f/a"});
    // 0, 4 and -1 all fall outside 1 to 3, so no call changes the map and no save is ever
    // scheduled.
    for (qsizetype index : {0, 4, -1})
        state->assignTag(index);
    afterTheDebounce();
    EXPECT_EQ(tags.all(), TagMap {});
    EXPECT_EQ(dataFile("tags.json"), "missing");
}

TEST_F(TagCommands, WithoutMarksTheCursorItemIsTheTarget)
{
    // There are no marks, so the selected item c is the only target.
    active().view().select(at("c"));
    state->assignTag(1);
    EXPECT_EQ(tags.all(), tagged({{"c", "red"}}));
}

TEST_F(TagCommands, ClearingWithMarksIgnoresTheCursorItem)
{
    tags.setAll(tagged({{"a", "red"}, {"c", "blue"}}));
    active().view().select(at("c"));
    markInActive({"f/a"});
    // The mark on a wins over the cursor on c, so c keeps its blue.
    state->clearTag();
    EXPECT_EQ(tags.all(), tagged({{"c", "blue"}}));
}

TEST_F(TagCommands, WithoutMarksOrCursorNothingHappens)
{
    tags.setAll(tagged({{"a", "red"}}));
    // Without marks or a cursor, no command finds a target, and the file is never written.
    state->assignTag(1);
    state->clearTag();
    state->cycleTag();
    afterTheDebounce();
    EXPECT_EQ(tags.all(), tagged({{"a", "red"}}));
    EXPECT_EQ(dataFile("tags.json"), "missing");
}

TEST_F(TagCommands, MarksOfItemsNoLongerListedDoNotCount)
{
    markInActive({"f/a", "f/b"});
    // b is deleted and the listing reloaded; the toggle then leaves a mark on a path the listing
    // lacks, and that mark is skipped.
    QFile::remove(at("b"));
    active().reload();
    active().view().toggleMark(at("b"));  // a mark the listing no longer has
    state->assignTag(1);
    EXPECT_EQ(tags.all(), tagged({{"a", "red"}}));
}

// before and after are keyed by bare name and mapped to tree paths by inTree.
struct CycleCase : LabeledRow {
    TagMap before;  // by item name
    TagMap after;
};

class CycleTag
    : public TagCommands
    , public testing::WithParamInterface<CycleCase> {
protected:
    TagMap inTree(const TagMap &byName) const
    {
        TagMap map;
        for (auto it = byName.cbegin(); it != byName.cend(); ++it)
            map.insert(tree.path("f/" + it.key()), it.value());
        return map;
    }
};

// Only a and b are marked, so c's tag survives every case, as lastComesOff shows.
TEST_P(CycleTag, StepsThroughThePaletteInOrder)
{
    const CycleCase &c = GetParam();
    tags.setAll(inTree(c.before));
    markInActive({"f/a", "f/b"});
    state->cycleTag();
    EXPECT_EQ(tags.all(), inTree(c.after));
}

// Cycling walks red, green, blue, then removes the tag; any mixed, partial or unknown starting tag
// restarts at red.
INSTANTIATE_TEST_SUITE_P(
    Cases, CycleTag,
    testing::Values(
        CycleCase {"untaggedGetTheFirst", {}, {{"a", "red"}, {"b", "red"}}},
        CycleCase {
            "firstGoesToSecond", {{"a", "red"}, {"b", "red"}}, {{"a", "green"}, {"b", "green"}}},
        CycleCase {"lastComesOff", {{"a", "blue"}, {"b", "blue"}, {"c", "red"}}, {{"c", "red"}}},
        CycleCase {"mixedStartOver", {{"a", "red"}, {"b", "blue"}}, {{"a", "red"}, {"b", "red"}}},
        CycleCase {"partlyTaggedStartOver", {{"a", "green"}}, {{"a", "red"}, {"b", "red"}}},
        CycleCase {"aTagNoLongerInThePaletteStartsOver",
                   {{"a", "pink"}, {"b", "pink"}},
                   {{"a", "red"}, {"b", "red"}}}),
    rowName);

TEST_F(TagCommands, TheCommandsUseTheTagsAndPaletteTheStateWasGiven)
{
    // A palette without entries: nothing to assign or cycle to.
    otherStores.settings.setTagPalette({});
    makeState({"f"}, 0,
              AppState::Stores {folderSettings, visits, tags, bookmarks, otherStores.settings});
    markInActive({"f/a"});
    state->assignTag(1);
    state->cycleTag();
    EXPECT_EQ(tags.all(), TagMap {});

    // With the other tag store passed in, assign gives red, clear removes it, and cycle gives red
    // again, so one entry lands there while the fixture's store stays empty.
    makeState({"f"}, 0,
              AppState::Stores {folderSettings, visits, otherStores.tags, bookmarks, settings});
    markInActive({"f/a"});
    state->assignTag(1);
    state->clearTag();
    state->cycleTag();
    EXPECT_EQ(tags.all(), TagMap {});
    EXPECT_EQ(otherStores.tags.all().size(), 1);
}

}  // namespace
