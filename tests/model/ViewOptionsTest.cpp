/*
 * Tests ViewOptions JSON and the rows of the view options list. Decoding fills missing or null
 * keys with defaults and ignores unknown keys. Any unknown case, wrong type or non-object input
 * throws JsonError. Encoding writes all four keys in a fixed order and round-trips. ViewOptionsRow
 * lists eleven rows, and for a given options value one row per section is selected, with the
 * thumbnail row following the flag passed to isSelected.
 */
#include "model/settings/ViewOptions.h"
#include "model/datafiles/JsonError.h"

#include <gtest/gtest.h>

namespace {

TEST(ViewOptionsJson, MissingKeysTakeTheirDefaults)
{
    // The defaults are name, ascending and schema version 1. A null value counts as missing, and
    // the unknown key "x" is ignored.
    EXPECT_EQ(decodeViewOptions(R"({"groupKey":"kind"})"),
              (ViewOptions {GroupKey::kind, SortKey::name, SortDirection::ascending, 1}));
    EXPECT_EQ(decodeViewOptions(R"({"groupKey":null,"sortKey":null,"schemaVersion":null,"x":1})"),
              ViewOptions());
}

TEST(ViewOptionsJson, AnUnknownCaseOrWrongTypeSpoilsTheWholeObject)
{
    // A single bad value throws even when the other keys are valid. The schema version must be an
    // integer number, so both "1" and 1.5 are refused.
    for (const QByteArray json :
         {R"({"groupKey":"color","sortKey":"size"})", R"({"sortDirection":"up"})",
          R"({"sortKey":1})", R"({"schemaVersion":"1"})", R"({"schemaVersion":1.5})", "[]",
          "not json"})
        EXPECT_THROW(decodeViewOptions(json), JsonError) << json.constData();
}

TEST(ViewOptionsJson, WritesAllFourKeysAndKeepsTheVersion)
{
    const ViewOptions options {GroupKey::directory, SortKey::dateModified,
                               SortDirection::descending, 7};
    const QByteArray json = encodeViewOptions(options);
    // The exact byte match pins the key order and the compact form without spaces.
    EXPECT_EQ(json,
              QByteArray(R"({"groupKey":"directory","sortKey":"dateModified",)"
                         R"("sortDirection":"descending","schemaVersion":7})"));
    EXPECT_EQ(decodeViewOptions(json), options);
}

TEST(ViewOptionsRows, ListTheElevenChoicesInPopoverOrder)
{
    using Row = ViewOptionsRow;
    // Four group keys, four sort keys, two directions and the thumbnail panel make eleven rows.
    EXPECT_EQ(Row::allRows(),
              (QList<Row> {{GroupKey::none},
                           {GroupKey::tag},
                           {GroupKey::kind},
                           {GroupKey::directory},
                           {SortKey::name},
                           {SortKey::dateModified},
                           {SortKey::size},
                           {SortKey::kind},
                           {SortDirection::ascending},
                           {SortDirection::descending},
                           {Row::ThumbnailPanel {}}}));
}

TEST(ViewOptionsRows, OneRowPerSectionIsSelected)
{
    const ViewOptions options {GroupKey::tag, SortKey::size, SortDirection::descending, 1};
    QList<bool> selected;
    for (const ViewOptionsRow &row : ViewOptionsRow::allRows())
        selected.append(row.isSelected(options, false));
    // True appears at positions 1 (tag), 6 (size) and 9 (descending). The thumbnail row is false
    // because the second argument is false.
    EXPECT_EQ(
        selected,
        (QList<bool> {false, true, false, false, false, false, true, false, false, true, false}));
    // With true as the second argument, the thumbnail row is selected whatever the options hold.
    EXPECT_TRUE(ViewOptionsRow {ViewOptionsRow::ThumbnailPanel {}}.isSelected(options, true));
}

}  // namespace
