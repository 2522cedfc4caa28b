/*
 * Checks urlPath and urlLastPathComponent on folder URL strings. Trailing slashes, even doubled
 * ones, are dropped; the root stays "/" and is also its own last component; an empty URL gives
 * empty results.
 */
#include "model/files/Paths.h"
#include "support/LabeledRow.h"

#include <gtest/gtest.h>

namespace {

struct UrlCase : LabeledRow {
    QString url;
    QString path;
    QString lastComponent;
};

class UrlPath : public testing::TestWithParam<UrlCase> { };

TEST_P(UrlPath, ReadsAFolderUrlAsUrlsDo)
{
    const UrlCase &c = GetParam();
    EXPECT_EQ(urlPath(c.url), c.path);
    EXPECT_EQ(urlLastPathComponent(c.url), c.lastComponent);
}

INSTANTIATE_TEST_SUITE_P(Rules, UrlPath,
                         testing::Values(UrlCase {"plain", "/a/b", "/a/b", "b"},
                                         UrlCase {"trailingSlash", "/a/b/", "/a/b", "b"},
                                         UrlCase {"doubledTrailingSlash", "/a/b//", "/a/b", "b"},
                                         UrlCase {"root", "/", "/", "/"},
                                         UrlCase {"rootChild", "/a", "/a", "a"},
                                         UrlCase {"empty", "", "", ""}),
                         rowName);

}  // namespace
