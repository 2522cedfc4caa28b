/*
 * Table-driven tests for the path rules behind covering, parent lookup, remapping and previewing.
 * Each suite pairs a row struct built on LabeledRow with a TestWithParam class and an INSTANTIATE
 * call that names every row through rowName. Covering is checked under both comparison modes, and
 * the two accented spellings defined below are the rows where those modes disagree. Remapping rows
 * show that list order decides which mapping wins. The preview rows show that folders are dropped
 * and that the index is counted among files only. The stepping rows show that the index never
 * wraps.
 */
#include "FileItems.h"

#include "model/files/PathMapping.h"
#include "support/LabeledRow.h"

#include <gtest/gtest.h>

namespace {

// Both constants spell the same name, one with a single U+00E9 and one with 'e' followed by a
// combining U+0301. Canonical comparison treats them as equal and exact comparison does not.
const QString composed = QStringLiteral("/caf\u00e9");
const QString decomposed = QStringLiteral("/cafe\u0301");

struct CoveredCase : LabeledRow {
    QString path;
    QSet<QString> folders;
    bool canonical;  // expected with PathComparison::canonical
    bool exact;  // expected with PathComparison::exact
};

class IsPathCovered : public testing::TestWithParam<CoveredCase> { };

// Each row runs once per comparison mode, so a single table pins both rules.
TEST_P(IsPathCovered, UsesTheSlashBoundary)
{
    const CoveredCase &c = GetParam();
    EXPECT_EQ(isPathCovered(c.path, c.folders, PathComparison::canonical), c.canonical);
    EXPECT_EQ(isPathCovered(c.path, c.folders, PathComparison::exact), c.exact);
}

// "/a/bc" is not covered by "/a/b", which shows that a match must end at a slash and not merely
// share a string prefix. The last two rows differ only in the canonical column.
INSTANTIATE_TEST_SUITE_P(
    Rules, IsPathCovered,
    testing::Values(CoveredCase {"siblingWithSamePrefix", "/a/bc", {"/a/b"}, false, false},
                    CoveredCase {"itself", "/a/b", {"/a/b"}, true, true},
                    CoveredCase {"inside", "/a/b/c", {"/a/b"}, true, true},
                    CoveredCase {"emptySet", "/a/b", {}, false, false},
                    CoveredCase {"anyMemberWill", "/x/y", {"/a", "/x", "/q"}, true, true},
                    CoveredCase {"rootCoversEverything", "/x/y", {"/"}, true, true},
                    CoveredCase {"rootCoversItself", "/", {"/"}, true, true},
                    CoveredCase {"childDoesNotCoverParent", "/a", {"/a/b"}, false, false},
                    CoveredCase {"pathWithTrailingSlash", "/a/b/", {"/a/b"}, true, true},
                    CoveredCase {
                        "canonicallyEqualFolder", decomposed + "/x", {composed}, true, false},
                    CoveredCase {"canonicallyEqualItself", composed, {decomposed}, true, false}),
    rowName);

struct ParentCase : LabeledRow {
    QString path;
    // nullopt means the path has no parent.
    std::optional<QString> expected;
};

class ParentPath : public testing::TestWithParam<ParentCase> { };

TEST_P(ParentPath, CutsAtTheLastSlash)
{
    EXPECT_EQ(parentPath(GetParam().path), GetParam().expected);
}

// A top-level path yields "/" rather than an empty string. Root and a name with no slash both
// yield nullopt. "/a/b/" is cut at its last slash, which leaves "/a/b".
INSTANTIATE_TEST_SUITE_P(Rules, ParentPath,
                         testing::Values(ParentCase {"deep", "/Users/ann/docs", "/Users/ann"},
                                         ParentCase {"topLevel", "/Users", "/"},
                                         ParentCase {"root", "/", std::nullopt},
                                         ParentCase {"bareName", "docs", std::nullopt},
                                         ParentCase {"trailingSlash", "/a/b/", "/a/b"}),
                         rowName);

struct RemapCase : LabeledRow {
    QString path;
    QList<PathMapping> mappings;
    // nullopt means no mapping applied.
    std::optional<QString> expected;
};

class RemappedPath : public testing::TestWithParam<RemapCase> { };

TEST_P(RemappedPath, TakesTheFirstMappingThatApplies)
{
    EXPECT_EQ(remappedPath(GetParam().path, GetParam().mappings), GetParam().expected);
}

// The two lists hold the same mappings in opposite orders, so the rows that use them show that the
// first listed match wins, not the longest one.
const QList<PathMapping> nestedFirst {{"/a/x", "/c"}, {"/a", "/b"}};
const QList<PathMapping> outerFirst {{"/a", "/b"}, {"/a/x", "/c"}};

// Tracing "/a/x/y" through outerFirst: {"/a","/b"} matches first, the rest "/x/y" is kept, and the
// result is "/b/x/y". In resultIsNotMappedAgain, "/a" becomes "/b" and stops there rather than
// going on to "/c". Mapping to the root gives "/x", not "//x".
INSTANTIATE_TEST_SUITE_P(
    Rules, RemappedPath,
    testing::Values(
        RemapCase {"noMappings", "/a", {}, std::nullopt},
        RemapCase {"equalGivesTo", "/x", {{"/x", "/y"}}, "/y"},
        RemapCase {"insideKeepsTheRest", "/a/x/y", {{"/a", "/b"}}, "/b/x/y"},
        RemapCase {"samePrefixIsNotInside", "/xy", {{"/x", "/z"}}, std::nullopt},
        RemapCase {"nestedMappingListedFirstWins", "/a/x/y", nestedFirst, "/c/y"},
        RemapCase {"otherPathTakesTheOuterMapping", "/a/z", nestedFirst, "/b/z"},
        RemapCase {"outerMappingListedFirstWins", "/a/x/y", outerFirst, "/b/x/y"},
        RemapCase {"laterFromUnderAnEarlierOneTakesTheEarlier", "/a/x", outerFirst, "/b/x"},
        RemapCase {"resultIsNotMappedAgain", "/a", {{"/a", "/b"}, {"/b", "/c"}}, "/b"},
        RemapCase {"canonicallyEqualFrom", decomposed + "/n", {{composed, "/d"}}, "/d/n"},
        // A decomposed rest is carried over as it was listed, not recomposed.
        RemapCase {"restKeepsItsSpelling", "/a" + decomposed, {{"/a", "/b"}}, "/b" + decomposed},
        RemapCase {"toTheRoot", "/a/x", {{"/a", "/"}}, "/x"}),
    rowName);

struct PreviewCase : LabeledRow {
    QList<FileItem> items;
    std::optional<QString> selected;
    QStringList expectedFiles;
    // A position within the returned files, or nullopt when the selected path is not one of them.
    std::optional<qsizetype> expectedIndex;
};

class PreviewItems : public testing::TestWithParam<PreviewCase> { };

TEST_P(PreviewItems, KeepsFilesAndFindsTheSelectedOne)
{
    const PreviewCase &c = GetParam();
    const PreviewSelection selection = previewItems(c.items, c.selected);
    QStringList files;
    for (const FileItem &item : selection.files)
        files.append(item.url);
    EXPECT_EQ(files, c.expectedFiles);
    EXPECT_EQ(selection.index, c.expectedIndex);
}

// In positionAmongFilesOnly, "/b" is the fourth item but the second file, so its index is 1. A
// selected folder gets no index even though files remain.
INSTANTIATE_TEST_SUITE_P(
    Rules, PreviewItems,
    testing::Values(
        PreviewCase {"foldersOnly", {folderAt("/f"), folderAt("/g")}, "/f", {}, std::nullopt},
        PreviewCase {
            "noSelection", {fileAt("/a"), fileAt("/b")}, std::nullopt, {"/a", "/b"}, std::nullopt},
        PreviewCase {"positionAmongFilesOnly",
                     {folderAt("/f"), fileAt("/a"), folderAt("/g"), fileAt("/b")},
                     "/b",
                     {"/a", "/b"},
                     1},
        PreviewCase {"selectedFolder", {folderAt("/f"), fileAt("/a")}, "/f", {"/a"}, std::nullopt},
        // Two spellings are two files on Linux: the selected one is the one previewed.
        PreviewCase {"exactSpellingOfTheSelectedFile",
                     {fileAt(composed), fileAt(decomposed)},
                     decomposed,
                     {composed, decomposed},
                     1}),
    rowName);

struct StepCase : LabeledRow {
    // The rows named down use 125, the rows named up use 126, and the other-key row uses 124.
    quint16 keyCode;
    qsizetype current, count;
    std::optional<qsizetype> expected;
};

class SteppedPreviewIndex : public testing::TestWithParam<StepCase> { };

TEST_P(SteppedPreviewIndex, StepsWithoutWrapping)
{
    const StepCase &c = GetParam();
    EXPECT_EQ(steppedPreviewIndex(c.keyCode, c.current, c.count), c.expected);
}

// There is no wrapping: up at 0 and down at the last index give nullopt, and so does a count of
// zero or below.
INSTANTIATE_TEST_SUITE_P(Rules, SteppedPreviewIndex,
                         testing::Values(StepCase {"upAtFirst", 126, 0, 5, std::nullopt},
                                         StepCase {"downAtLast", 125, 4, 5, std::nullopt},
                                         StepCase {"down", 125, 0, 5, 1},
                                         StepCase {"up", 126, 3, 5, 2},
                                         StepCase {"otherKey", 124, 2, 5, std::nullopt},
                                         StepCase {"noFiles", 125, 0, 0, std::nullopt},
                                         StepCase {"negativeCount", 126, 1, -1, std::nullopt}),
                         rowName);

}  // namespace
