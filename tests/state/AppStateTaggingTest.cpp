/*
 * Table tests for the pure tagging helpers. applyTag takes a tag map, target paths and an optional
 * palette id, and returns the new map. With no id every target is untagged. If every target
 * already carries the id, it comes off; otherwise every target is set to it. Paths are keyed
 * without a trailing slash and in composed Unicode form, and ids compare by canonical equivalence.
 * nextCycledTag turns the targets' current tags and the palette into a CycledTag: KeepTags,
 * RemoveTags or the next id.
 */
#include "state/app/AppStateTagging.h"
#include "support/LabeledRow.h"

#include <gtest/gtest.h>

namespace {

using Tags = QMap<QString, QString>;

struct ApplyTagCase : LabeledRow {
    Tags before;
    QList<QString> targets;
    // std::nullopt means untag rather than assign.
    std::optional<QString> paletteID;
    Tags after;
};

class ApplyTag : public testing::TestWithParam<ApplyTagCase> { };

TEST_P(ApplyTag, GivesTheExpectedMap)
{
    const ApplyTagCase &c = GetParam();
    // applyTag returns a new map; `before` is passed by const reference.
    EXPECT_EQ(applyTag(c.before, c.targets, c.paletteID), c.after);
}

// The same name spelled two ways: `decomposed` uses e plus a combining acute accent, and
// `composed` uses the single precomposed letter.
const QString decomposed = QString::fromUtf8("/a/Cafe\u0301");
const QString composed = QString::fromUtf8("/a/Caf\u00e9");

INSTANTIATE_TEST_SUITE_P(
    Cases, ApplyTag,
    testing::Values(
        ApplyTagCase {
            "NoTargetsKeepsTheMap", {{"/a/x", "red"}}, {}, QString("blue"), {{"/a/x", "red"}}},
        ApplyTagCase {"NoIdUntagsEveryTarget",
                      {{"/a/x", "red"}, {"/a/y", "blue"}, {"/a/z", "red"}},
                      {"/a/x", "/a/y"},
                      std::nullopt,
                      {{"/a/z", "red"}}},
        ApplyTagCase {"PartlyTaggedTargetsAllGetTheTag",
                      {{"/a/x", "blue"}},
                      {"/a/x", "/a/y"},
                      QString("blue"),
                      {{"/a/x", "blue"}, {"/a/y", "blue"}}},
        ApplyTagCase {"TagThatEveryTargetCarriesComesOff",
                      {{"/a/x", "blue"}, {"/a/y", "blue"}, {"/b", "blue"}},
                      {"/a/x", "/a/y"},
                      QString("blue"),
                      {{"/b", "blue"}}},
        ApplyTagCase {"AnotherTagIsReplaced",
                      {{"/a/x", "red"}},
                      {"/a/x"},
                      QString("blue"),
                      {{"/a/x", "blue"}}},
        ApplyTagCase {"IdsCompareByCanonicalEquivalence",
                      {{"/a/x", QString::fromUtf8("gru\u0308n")}},
                      {"/a/x"},
                      QString::fromUtf8("gr\u00fcn"),
                      {}},
        ApplyTagCase {"TargetsAreStoredUnderTheirPathKey",
                      {},
                      {decomposed + "/"},
                      QString("red"),
                      {{composed, "red"}}},
        ApplyTagCase {"ADecomposedTargetFindsItsComposedEntry",
                      {{composed, "red"}},
                      {decomposed},
                      std::nullopt,
                      {}}),
    rowName);

// current holds one entry per target; std::nullopt stands for an untagged target.
struct CycleCase : LabeledRow {
    QList<std::optional<QString>> current;
    QList<QString> palette;
    CycledTag expected;
};

class NextCycledTag : public testing::TestWithParam<CycleCase> { };

TEST_P(NextCycledTag, StepsThroughThePalette)
{
    const CycleCase &c = GetParam();
    EXPECT_EQ(nextCycledTag(c.current, c.palette), c.expected);
}

// The order here is the cycling order: red, then green, then blue.
const QList<QString> palette {"red", "green", "blue"};

// With no targets or an empty palette the tags are kept. Otherwise a shared tag steps to the next
// entry, the last entry is removed, and anything mixed or unknown starts at the first. A one-entry
// palette therefore just toggles.
INSTANTIATE_TEST_SUITE_P(
    Cases, NextCycledTag,
    testing::Values(
        CycleCase {"NoTargets", {}, palette, KeepTags {}},
        CycleCase {"EmptyPalette", {QString("red")}, {}, KeepTags {}},
        CycleCase {"UntaggedGetsTheFirst", {std::nullopt}, palette, QString("red")},
        CycleCase {
            "FirstGoesToSecond", {QString("red"), QString("red")}, palette, QString("green")},
        CycleCase {"LastIsRemoved", {QString("blue")}, palette, RemoveTags {}},
        CycleCase {
            "MixedTagsStartOver", {QString("red"), QString("blue")}, palette, QString("red")},
        CycleCase {
            "SomeUntaggedStartOver", {QString("green"), std::nullopt}, palette, QString("red")},
        CycleCase {"TagNoLongerInThePaletteStartsOver", {QString("gone")}, palette, QString("red")},
        CycleCase {"OneEntryPaletteToggles", {QString("red")}, {"red"}, RemoveTags {}}),
    rowName);

}  // namespace
