/*
 * Tests how FileGroup splits a list of FileItem into sections by tag, by kind and by folder versus
 * file, and how FileItem equality treats spelling and absent sizes. Items are built with fileAt
 * and folderAt. Each result is flattened by sections() into "id:name,name" strings, so a table row
 * states the expected sections and their order. The composed and decomposed spellings below check
 * which comparisons are canonical (tag ids, kinds and item names) and which are exact (urls).
 */
#include "FileItems.h"

#include "model/files/FileGroup.h"
#include "support/LabeledRow.h"

#include <QHash>

#include <gtest/gtest.h>

namespace {

// One word in two Unicode spellings: a precomposed é, and a plain e followed by a combining acute
// accent.
const QString composed = QStringLiteral("caf\u00e9");
const QString decomposed = QStringLiteral("cafe\u0301");

// The sections as "id:name,name" texts, so a table row reads like the
// expected screen.
QStringList sections(const QList<FileGroup> &groups)
{
    QStringList out;
    for (const FileGroup &group : groups) {
        QStringList names;
        for (const FileItem &item : group.items)
            names.append(item.name);
        // Each section becomes its id, a colon, and the item names joined with commas in the order
        // the group holds them.
        out.append(group.id + ':' + names.join(','));
    }
    return out;
}

FileGroup::TagLookup tagsByName(QHash<QString, QString> tags)
{
    // The hash is captured by value, so the lookup stays valid after the argument is gone. Its key
    // is the url's last path component, so "/d/C" finds "C", and a name that is not in the hash
    // counts as untagged.
    return [tags](const QString &url) -> std::optional<QString> {
        const auto found = tags.find(lastPathComponent(url));
        if (found == tags.end())
            return std::nullopt;
        return *found;
    };
}

// Palette order decides section order, but a listed id gets a section only when some item carries
// it.
const QStringList palette {"red", "orange", "yellow", "green"};

struct TagCase : LabeledRow {
    QStringList names;
    QHash<QString, QString> tags;
    QStringList paletteOrder;
    QStringList expected;
};

class GroupedByTag : public testing::TestWithParam<TagCase> { };

TEST_P(GroupedByTag, PutsPaletteTagsFirstThenOthersThenUntagged)
{
    const TagCase &c = GetParam();
    QList<FileItem> items;
    for (const QString &name : c.names)
        items.append(fileAt("/d/" + name));
    EXPECT_EQ(sections(FileGroup::groupedByTag(items, tagsByName(c.tags), c.paletteOrder)),
              c.expected);
}

// Tracing the first row: C (red) and E (green) come first in palette order. The tags outside the
// palette follow in the order they are first seen, so work holds A and D. Untagged B comes last.
// "Red" does not match the palette's "red", so it sorts after it. In the canonical row, both
// spellings fall into one section, named with the spelling that item a carries rather than the
// palette's.
INSTANTIATE_TEST_SUITE_P(
    Sections, GroupedByTag,
    testing::Values(
        TagCase {"paletteOrderThenFirstSeenThenUntagged",
                 {"A", "B", "C", "D", "E"},
                 {{"A", "work"}, {"C", "red"}, {"D", "work"}, {"E", "green"}},
                 palette,
                 {"red:C", "green:E", "work:A,D", "__untagged:B"}},
        TagCase {"unusedPaletteTagsGiveNoSection", {"a"}, {{"a", "yellow"}}, palette, {"yellow:a"}},
        TagCase {"paletteIdListedTwiceGivesOneSection",
                 {"a", "b"},
                 {{"a", "red"}, {"b", "red"}},
                 {"red", "orange", "red"},
                 {"red:a,b"}},
        TagCase {"noTagsGiveOneUntaggedSectionInInputOrder",
                 {"z", "a", "m"},
                 {},
                 palette,
                 {"__untagged:z,a,m"}},
        TagCase {"noItemsGiveNoSections", {}, {{"a", "red"}}, palette, {}},
        TagCase {"tagsOutsideThePaletteInFirstSeenOrder",
                 {"a", "b", "c"},
                 {{"a", "zeta"}, {"b", "alpha"}, {"c", "zeta"}},
                 palette,
                 {"zeta:a,c", "alpha:b"}},
        TagCase {"tagIdsAreCaseSensitive",
                 {"a", "b"},
                 {{"a", "Red"}, {"b", "red"}},
                 palette,
                 {"red:b", "Red:a"}},
        TagCase {"canonicallyEqualTagIdsShareASection",
                 {"a", "b"},
                 {{"a", composed}, {"b", decomposed}},
                 {decomposed},
                 {composed + ":a,b"}}),
    rowName);

TEST(GroupedByTag, SectionTitlesAreTheTagIdOrTheUntaggedKey)
{
    // A tagged section's title is its tag id, while the untagged section gets a localisation key
    // as its title and "__untagged" as its id.
    const QList<FileGroup> groups = FileGroup::groupedByTag({fileAt("/d/a"), fileAt("/d/b")},
                                                            tagsByName({{"a", "red"}}), palette);
    ASSERT_EQ(groups.size(), 2);
    EXPECT_EQ(groups[0].title, "red");
    EXPECT_EQ(groups[1].id, "__untagged");
    EXPECT_EQ(groups[1].title, "viewOptions.group.untagged");
}

struct KindCase : LabeledRow {
    QList<std::pair<QString, QString>> nameAndKind;
    QStringList expected;
};

class GroupedByKind : public testing::TestWithParam<KindCase> { };

TEST_P(GroupedByKind, OrdersKindsLikeNamesAndKeepsItemOrder)
{
    QList<FileItem> items;
    for (const auto &[name, kind] : GetParam().nameAndKind)
        items.append(fileAt("/d/" + name, kind));
    const QList<FileGroup> groups = FileGroup::groupedByKind(items);
    EXPECT_EQ(sections(groups), GetParam().expected);
    // For kind sections, the title is always the kind text itself.
    for (const FileGroup &group : groups)
        EXPECT_EQ(group.title, group.id);
}

// Kinds are ordered ignoring letter case and with digit runs compared by value, so MPEG-2 precedes
// MPEG-10. When the collator finds two kinds equal, code points decide, and 'P' sorts before 'p'.
// Within each section, items keep their input order.
INSTANTIATE_TEST_SUITE_P(
    Sections, GroupedByKind,
    testing::Values(
        KindCase {"kindsSortedItemsInInputOrder",
                  {{"m1", "Markdown"}, {"j", "JSON"}, {"m2", "Markdown"}, {"f", "Folder"}},
                  {"Folder:f", "JSON:j", "Markdown:m1,m2"}},
        KindCase {"letterCaseIgnoredWhenOrdering",
                  {{"a", "zip"}, {"b", "Audio"}, {"c", "image"}},
                  {"Audio:b", "image:c", "zip:a"}},
        KindCase {
            "digitRunsByValue", {{"a", "MPEG-10"}, {"b", "MPEG-2"}}, {"MPEG-2:b", "MPEG-10:a"}},
        KindCase {
            "sameToTheCollatorThenCodePoints", {{"a", "pdf"}, {"b", "PDF"}}, {"PDF:b", "pdf:a"}},
        KindCase {"canonicallyEqualKindsShareASection",
                  {{"a", composed}, {"b", decomposed}},
                  {composed + ":a,b"}},
        KindCase {"noItems", {}, {}}),
    rowName);

struct DirectoryCase : LabeledRow {
    QList<FileItem> items;
    QStringList expected;
};

class GroupedByDirectory : public testing::TestWithParam<DirectoryCase> { };

TEST_P(GroupedByDirectory, PutsFoldersFirst)
{
    EXPECT_EQ(sections(FileGroup::groupedByDirectory(GetParam().items)), GetParam().expected);
}

// Folders always come before files, and each section keeps the input order rather than re-sorting.
INSTANTIATE_TEST_SUITE_P(
    Sections, GroupedByDirectory,
    testing::Values(
        DirectoryCase {"filesOnly", {fileAt("/d/b"), fileAt("/d/a")}, {"file:b,a"}},
        DirectoryCase {"foldersOnly", {folderAt("/d/b"), folderAt("/d/a")}, {"folder:b,a"}},
        DirectoryCase {"foldersFirstWhateverTheSortOrder",
                       {fileAt("/d/big"), folderAt("/d/f1"), fileAt("/d/small"), folderAt("/d/f2")},
                       {"folder:f1,f2", "file:big,small"}},
        DirectoryCase {"noItems", {}, {}}),
    rowName);

TEST(GroupedByDirectory, SectionTitlesAreLocalisationKeys)
{
    const QList<FileGroup> groups
        = FileGroup::groupedByDirectory({folderAt("/d/f"), fileAt("/d/a")});
    ASSERT_EQ(groups.size(), 2);
    // Both of these titles are localisation keys rather than display text.
    EXPECT_EQ(groups[0].title, "viewOptions.group.folders");
    EXPECT_EQ(groups[1].title, "viewOptions.group.files");
}

TEST(FileItem, TwoSpellingsOfOnePathAreTwoItems)
{
    // Linux keeps both files side by side; merging them would act on the wrong one.
    const FileItem a = fileAt("/d/" + composed);
    FileItem b = a;
    // The url alone differs in spelling here, and urls are compared exactly.
    b.url = "/d/" + decomposed;
    EXPECT_NE(a, b);
    b.url = a.url;
    // The names differ only in spelling and compare canonically, so the items are equal and their
    // hashes must agree, too.
    b.name = decomposed;  // the name compares canonically
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
}

TEST(FileItem, AbsentSizeDiffersFromZero)
{
    FileItem a = fileAt("/d/a");
    FileItem b = a;
    // Removing the size must make the item unequal to the same item that keeps the size fileAt
    // gave it.
    b.size.reset();
    EXPECT_NE(a, b);
}

}  // namespace
