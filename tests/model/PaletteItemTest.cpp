/*
 * Tests the rows of a palette: the factories command, recentFolder and bookmark, each building a
 * row from a UuidSource, a payload of its kind, match positions and a score, and the equality of
 * rows and of their PaletteItemKind. A sequential id source makes ids predictable, so a test can
 * tell which id a row took, while a random source shows that building the same row twice gives
 * rows that differ by id. Kind equality is checked case by case in both directions.
 */
#include "model/keys/PaletteItem.h"

#include "model/basics/UuidSource.h"
#include "support/LabeledRow.h"

#include <gtest/gtest.h>

namespace {

// Hands out 00000000-…-000000000001, …-000000000002, … so tests can name ids.
class SequentialUuids final : public UuidSource {
public:
    // Pre-increment, so the first id handed out is uuid(1).
    QUuid make() override { return uuid(++m_next); }
    // n goes only into the last byte and is cut to its low eight bits, so uuid(256) equals
    // uuid(0).
    static QUuid uuid(uint n) { return QUuid(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, static_cast<uchar>(n)); }

private:
    // How many ids have been handed out so far.
    uint m_next = 0;
};

using Kind = PaletteItemKind;

TEST(PaletteItem, CommandRowShowsLabelAndKeyHint)
{
    SequentialUuids ids;
    // The arguments are the id source, the command, its label, its key hint, the match positions
    // and the score.
    const PaletteItem item
        = PaletteItem::command(ids, KeyCommand::Case::goBack, "Go Back", "b", {0, 3}, 17);
    // The row takes its id from the source, the first one drawn being uuid(1).
    EXPECT_EQ(item.id, SequentialUuids::uuid(1));
    EXPECT_EQ(item.kind, (Kind {Kind::Command {KeyCommand::Case::goBack, "Go Back", "b"}}));
    EXPECT_EQ(item.title, "Go Back");
    EXPECT_EQ(item.subtitle, "b");
    EXPECT_EQ(item.matchPositions, (QList<qint64> {0, 3}));
    EXPECT_EQ(item.score, 17);

    // An unbound command still has a subtitle: the empty hint.
    const PaletteItem unbound
        = PaletteItem::command(ids, KeyCommand::Case::goToParent, "Up", "", {}, 0);
    EXPECT_EQ(unbound.subtitle, QString());
    // An empty hint stays a present empty string rather than an absent subtitle.
    EXPECT_TRUE(unbound.subtitle.has_value());
    EXPECT_EQ(unbound.kind, (Kind {Kind::Command {KeyCommand::Case::goToParent, "Up", QString()}}));
}

TEST(PaletteItem, FolderRowsShowNameAndPath)
{
    SequentialUuids ids;
    // The title is the last component with the trailing slash ignored and the subtitle the path
    // without that slash, while the kind keeps the path as given.
    const PaletteItem recent = PaletteItem::recentFolder(ids, "/work/proj/", {1}, 6);
    EXPECT_EQ(recent.kind, (Kind {Kind::RecentFolder {"/work/proj/"}}));
    EXPECT_EQ(recent.title, "proj");
    EXPECT_EQ(recent.subtitle, "/work/proj");

    const QUuid bookmarkId = QUuid::createUuid();
    const PaletteItem mark = PaletteItem::bookmark(ids, bookmarkId, "/work/proj", {}, 0);
    EXPECT_EQ(mark.kind, (Kind {Kind::Bookmark {bookmarkId, "/work/proj", "proj"}}));
    // The bookmark's own id lives in the kind; the row draws a separate id from the source.
    EXPECT_NE(mark.id, bookmarkId);  // the row's own, fresh id
    EXPECT_EQ(mark.title, "proj");
    EXPECT_EQ(mark.subtitle, "/work/proj");

    // The root has no last component, so its title stays "/".
    EXPECT_EQ(PaletteItem::recentFolder(ids, "/", {}, 0).title, "/");
}

TEST(PaletteItem, RebuiltRowsAreNewRowsButCopiesAreEqual)
{
    // Each build draws a fresh id, so equal inputs still give unequal rows, while a copy keeps the
    // id and stays equal.
    RandomUuidSource ids;
    const PaletteItem first
        = PaletteItem::command(ids, KeyCommand::Case::goBack, "Go Back", "b", {}, 1);
    const PaletteItem again
        = PaletteItem::command(ids, KeyCommand::Case::goBack, "Go Back", "b", {}, 1);
    EXPECT_NE(first, again);
    EXPECT_NE(first.id, again.id);
    const PaletteItem copy = first;
    EXPECT_EQ(copy, first);
}

struct KindCase : LabeledRow {
    Kind a;
    Kind b;
    bool equal;
};

class PaletteItemKindEquality : public testing::TestWithParam<KindCase> { };

TEST_P(PaletteItemKindEquality, ComparesCaseAndPayload)
{
    const KindCase &c = GetParam();
    EXPECT_EQ(c.a == c.b, c.equal);
    // Checked in both directions, so equality must be symmetric.
    EXPECT_EQ(c.b == c.a, c.equal);
}

// Two fresh random ids, used only to tell one bookmark from another.
const QUuid someId = QUuid::createUuid();
const QUuid otherId = QUuid::createUuid();

// An absent hint differs from an empty one; labels compare canonically yet case-sensitively; paths
// compare as text, so a trailing slash counts; kinds of different cases never match, even for one
// path.
INSTANTIATE_TEST_SUITE_P(
    Rules, PaletteItemKindEquality,
    testing::Values(
        KindCase {"sameCommand",
                  {Kind::Command {KeyCommand::Case::goBack, "Back", "b"}},
                  {Kind::Command {KeyCommand::Case::goBack, "Back", "b"}},
                  true},
        KindCase {"absentAndEmptyHintDiffer",
                  {Kind::Command {KeyCommand::Case::goBack, "Back", {}}},
                  {Kind::Command {KeyCommand::Case::goBack, "Back", ""}},
                  false},
        KindCase {"twoAbsentHints",
                  {Kind::Command {KeyCommand::Case::goBack, "Back", {}}},
                  {Kind::Command {KeyCommand::Case::goBack, "Back", {}}},
                  true},
        KindCase {"otherPayload",
                  {Kind::Command {KeyCommand::sortBy(SortKey::size), "S", ""}},
                  {Kind::Command {KeyCommand::sortBy(SortKey::kind), "S", ""}},
                  false},
        KindCase {"otherLabel",
                  {Kind::Command {KeyCommand::Case::goBack, "Back", "b"}},
                  {Kind::Command {KeyCommand::Case::goBack, "back", "b"}},
                  false},
        KindCase {"canonicallyEqualLabel",
                  {Kind::Command {KeyCommand::Case::goBack, "\u00e9", "b"}},
                  {Kind::Command {KeyCommand::Case::goBack, "e\u0301", "b"}},
                  true},
        KindCase {"trailingSlashIsAnotherUrl",
                  {Kind::RecentFolder {"/a/b/"}},
                  {Kind::RecentFolder {"/a/b"}},
                  false},
        KindCase {"sameUrl", {Kind::RecentFolder {"/a/b"}}, {Kind::RecentFolder {"/a/b"}}, true},
        KindCase {"sameBookmark",
                  {Kind::Bookmark {someId, "/a", "a"}},
                  {Kind::Bookmark {someId, "/a", "a"}},
                  true},
        KindCase {"otherBookmarkId",
                  {Kind::Bookmark {someId, "/a", "a"}},
                  {Kind::Bookmark {otherId, "/a", "a"}},
                  false},
        KindCase {"folderAndBookmarkOfOnePath",
                  {Kind::RecentFolder {"/a"}},
                  {Kind::Bookmark {someId, "/a", "a"}},
                  false}),
    rowName);

TEST(PaletteItem, EqualOnlyWhenAllSixFieldsAre)
{
    SequentialUuids ids;
    const PaletteItem base = PaletteItem::recentFolder(ids, "/a/b", {0}, 11);
    // Copies the base and applies a single edit, so each check below changes exactly one field.
    const auto changed = [&](auto &&edit) {
        PaletteItem item = base;
        edit(item);
        return item;
    };
    // An untouched copy is equal; each following line changes one of the six fields and must break
    // equality.
    EXPECT_EQ(changed([](PaletteItem &) {}), base);
    EXPECT_NE(changed([](PaletteItem &i) { i.id = QUuid::createUuid(); }), base);
    EXPECT_NE(changed([](PaletteItem &i) { i.kind = {Kind::RecentFolder {"/a/c"}}; }), base);
    EXPECT_NE(changed([](PaletteItem &i) { i.title = "c"; }), base);
    // Removing the subtitle differs from the present one, just as an absent hint differs from an
    // empty one.
    EXPECT_NE(changed([](PaletteItem &i) { i.subtitle.reset(); }), base);
    EXPECT_NE(changed([](PaletteItem &i) { i.matchPositions = {1}; }), base);
    EXPECT_NE(changed([](PaletteItem &i) { i.score = 12; }), base);
}

}  // namespace
