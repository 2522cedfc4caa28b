#include "RealFolderFixture.h"

#include <QDir>
#include <QTest>

#include <functional>

namespace {

// A change of folder made on a navigator over this tree (in "sub", with
// "sub" and "sub/deeper" in its history unless the arrangement says
// otherwise), and what the navigator must list by itself afterwards.
struct ChangeCase {
    const char *label;
    std::function<void(Navigator &, const TempTree &)> arrange;
    std::function<void(Navigator &, const TempTree &)> change;
    const char *shownFolder;  // relative to the tree; "" for its root
    QStringList shownNames;
};

void PrintTo(const ChangeCase &c, std::ostream *out)
{
    *out << c.label;
}

class ListsItsFolder
    : public RealFolder
    , public testing::WithParamInterface<ChangeCase> { };

// Each change of folder lists the new folder once, on the worker, with no
// call of the caller's; a listing the caller starts at once stands in for it.
TEST_P(ListsItsFolder, AfterEachChangeOfFolder)
{
    const ChangeCase &c = GetParam();
    TempTree tree {
        {"top.txt", "t"}, {".hidden", "h"}, {"sub/inner.txt", "i"}, {"sub/deeper/low.txt", "l"}};
    auto navigator = navigatorAt(tree.path("sub"));
    navigator->reload();
    if (c.arrange)
        c.arrange(*navigator, tree);
    const int listingsBefore = counted.listings;

    c.change(*navigator, tree);
    const QString shown = QDir::cleanPath(tree.root() + QLatin1Char('/') + c.shownFolder);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return navigator->currentPath() == shown && !navigator->isListing()
                && namesOf(navigator->view().displayItems()) == c.shownNames;
        },
        5000))
        << navigator->currentPath().toStdString() << " "
        << namesOf(navigator->view().displayItems()).join(' ').toStdString();
    QCoreApplication::processEvents();
    EXPECT_EQ(counted.listings, listingsBefore + 1);
}

// Goes into sub/deeper and lists it at once.
void enterDeeper(Navigator &navigator, const TempTree &tree)
{
    navigator.navigate(tree.path("sub/deeper"));
    navigator.reload();
}

const ChangeCase changeCases[] {
    {"Navigate",
     {},
     [](Navigator &n, const TempTree &t) { n.navigate(t.path("sub/deeper")); },
     "sub/deeper",
     {"low.txt"}},
    {"NavigateFollowedByTheCallersOwnListing", {}, enterDeeper, "sub/deeper", {"low.txt"}},
    {"Back",
     enterDeeper,
     [](Navigator &n, const TempTree &) { n.goBack(); },
     "sub",
     {"deeper", "inner.txt"}},
    {"Forward",
     [](Navigator &n, const TempTree &t) {
         enterDeeper(n, t);
         n.goBack();
         n.reload();
     },
     [](Navigator &n, const TempTree &) { n.goForward(); },
     "sub/deeper",
     {"low.txt"}},
    {"Parent", {}, [](Navigator &n, const TempTree &) { n.goToParent(); }, "", {"sub", "top.txt"}},
    // The listing made for the first change is no listing of the second.
    {"ParentRightAfterAnotherChangeAndItsListing",
     enterDeeper,
     [](Navigator &n, const TempTree &) { n.goToParent(); },
     "sub",
     {"deeper", "inner.txt"}},
    {"OpenAFolder",
     [](Navigator &n, const TempTree &t) { n.view().select(t.path("sub/deeper")); },
     [](Navigator &n, const TempTree &) { n.openSelection(); },
     "sub/deeper",
     {"low.txt"}},
    {"ShowHiddenFiles",
     [](Navigator &n, const TempTree &) {
         n.goToParent();
         n.reload();
     },
     [](Navigator &n, const TempTree &) { n.toggleHidden(); },
     "",
     {".hidden", "sub", "top.txt"}},
    {"TheFolderShownRenamed",
     {},
     [](Navigator &n, const TempTree &t) {
         ASSERT_TRUE(QDir().rename(t.path("sub"), t.path("moved")));
         n.remapPaths({{t.path("sub"), t.path("moved")}});
     },
     "moved",
     {"deeper", "inner.txt"}},
    {"TheFolderShownDeleted",
     enterDeeper,
     [](Navigator &n, const TempTree &t) {
         ASSERT_TRUE(QDir(t.path("sub/deeper")).removeRecursively());
         n.removePaths({t.path("sub/deeper")});
     },
     "sub",
     {"inner.txt"}},
};

INSTANTIATE_TEST_SUITE_P(FolderChanges, ListsItsFolder, testing::ValuesIn(changeCases),
                         [](const auto &info) { return std::string(info.param.label); });

}  // namespace
