#include "model/files/Paths.h"

#include <gtest/gtest.h>

namespace {

struct UrlCase {
    const char *label;
    QString url;
    QString path;
    QString lastComponent;
};

void PrintTo(const UrlCase &c, std::ostream *out)
{
    *out << c.label;
}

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
                         [](const auto &info) { return std::string(info.param.label); });

}  // namespace
