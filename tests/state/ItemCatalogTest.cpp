#include "state/navigation/ItemCatalog.h"

#include "NavigatorFixture.h"

#include "model/keys/FuzzyMatcher.h"
#include "support/LabeledRow.h"

#include <QRandomGenerator>

#include <limits>

namespace {

const QString f = QStringLiteral("/f");

// Listing order: names chosen so that every key orders them differently,
// with ties (equal sizes, equal kinds, missing dates) to show stability.
QList<FileItem> listing()
{
    return {
        item(f, "b10.txt", 30, 300, "Plain Text"),     item(f, "Zeta/", std::nullopt, 100),
        item(f, "a2.md", 0, std::nullopt, "Markdown"), item(f, "B2.txt", 30, 200, "Plain Text"),
        item(f, "alpha/", std::nullopt, std::nullopt), item(f, "c.json", 7, 400, "JSON"),
    };
}

struct SortCase : LabeledRow {
    SortKey key;
    SortDirection direction;
    QStringList expected;
};

class SortOrder : public testing::TestWithParam<SortCase> { };

TEST_P(SortOrder, OrdersTheWholeListing)
{
    const SortCase &c = GetParam();
    const ItemCatalog catalog(listing());
    EXPECT_EQ(namesOf(catalog.displayList({}, c.key, c.direction)), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, SortOrder,
    testing::Values(
        // Case ignored and digit runs by value: B2 before b10.
        SortCase {"nameAscending",
                  SortKey::name,
                  SortDirection::ascending,
                  {"a2.md", "alpha", "B2.txt", "b10.txt", "c.json", "Zeta"}},
        SortCase {"nameDescending",
                  SortKey::name,
                  SortDirection::descending,
                  {"Zeta", "c.json", "b10.txt", "B2.txt", "alpha", "a2.md"}},
        // Folders have no size and count as empty, with the empty file, in
        // listing order; equal sizes keep listing order.
        SortCase {"sizeAscending",
                  SortKey::size,
                  SortDirection::ascending,
                  {"Zeta", "a2.md", "alpha", "c.json", "b10.txt", "B2.txt"}},
        // Descending is the exact reverse, ties included.
        SortCase {"sizeDescending",
                  SortKey::size,
                  SortDirection::descending,
                  {"B2.txt", "b10.txt", "c.json", "alpha", "a2.md", "Zeta"}},
        // Missing dates are the distant past: first ascending, last descending.
        SortCase {"dateAscending",
                  SortKey::dateModified,
                  SortDirection::ascending,
                  {"a2.md", "alpha", "Zeta", "B2.txt", "b10.txt", "c.json"}},
        SortCase {"dateDescending",
                  SortKey::dateModified,
                  SortDirection::descending,
                  {"c.json", "b10.txt", "B2.txt", "Zeta", "alpha", "a2.md"}},
        SortCase {"kindAscending",
                  SortKey::kind,
                  SortDirection::ascending,
                  {"Zeta", "alpha", "c.json", "a2.md", "b10.txt", "B2.txt"}},
        SortCase {"kindDescending",
                  SortKey::kind,
                  SortDirection::descending,
                  {"B2.txt", "b10.txt", "a2.md", "c.json", "alpha", "Zeta"}}),
    rowName);

// The display list as its rules say, by the slow road: the fuzzy matcher's
// filter, then a stable sort with a plain comparator, reversed for descending.
QList<FileItem> referenceDisplayList(const QList<FileItem> &items, const QString &query,
                                     SortKey key, SortDirection direction)
{
    QList<FileItem> list = FuzzyMatcher::filter(items, query);
    const auto date = [](const FileItem &item) {
        return item.modificationDate ? item.modificationDate->toMSecsSinceEpoch()
                                     : std::numeric_limits<qint64>::min();
    };
    std::stable_sort(list.begin(), list.end(), [&](const FileItem &a, const FileItem &b) {
        switch (key) {
        case SortKey::name:
            return localizedStandardCompare(a.name, b.name) < 0;
        case SortKey::kind:
            return localizedStandardCompare(a.kind, b.kind) < 0;
        case SortKey::dateModified:
            return date(a) < date(b);
        case SortKey::size:
            return a.size.value_or(0) < b.size.value_or(0);
        }
        return false;
    });
    if (direction == SortDirection::descending)
        std::reverse(list.begin(), list.end());
    return list;
}

TEST(ItemCatalog, LargeFolderOrdersLikeTheRulesForEveryKeyAndDirection)
{
    // Large enough to be matched and copied on several threads, with many
    // ties in every key and names the matcher scores alike.
    QRandomGenerator random(11);
    const QStringList stems {"Report", "report",           "re_port",    "IMG_",
                             "Draft ", "r\u00e9sum\u00e9", "cafe\u0301", "x"};
    const QStringList kinds {"Plain Text", "PDF", "Folder", "JSON"};
    QList<FileItem> items;
    for (int i = 0; i < 17'000; ++i) {
        const bool folder = random.bounded(10) == 0;
        const QString name = stems.at(random.bounded(stems.size()))
            + QString::number(random.bounded(300)) + (folder ? "/" : ".txt");
        std::optional<qint64> date;  // one in five has none
        if (random.bounded(5) != 0)
            date = random.bounded(50);
        items << item(f, name, random.bounded(40), date, kinds.at(random.bounded(kinds.size())));
    }
    const ItemCatalog catalog(items);
    for (const QString query : {"", "rep", "e"}) {
        for (const SortKey key : allCases<SortKey>()) {
            for (const SortDirection direction : allCases<SortDirection>()) {
                EXPECT_EQ(catalog.displayList(query, key, direction),
                          referenceDisplayList(items, query, key, direction))
                    << query.toStdString() << " " << rawValue(key).toStdString() << " "
                    << rawValue(direction).toStdString();
            }
        }
    }
}

// A patched catalog orders, filters and finds exactly as a catalog made
// afresh from its items would: the kept items in listing order, then the
// added ones. Many ties in every key, added items equal to kept ones, and
// replaced items (removed and added again under their id, changed).
TEST(ItemCatalog, APatchedCatalogGivesWhatAFreshCatalogOfItsItemsGives)
{
    QRandomGenerator random(23);
    const QStringList stems {"Report", "report", "IMG_", "r\u00e9sum\u00e9", "cafe\u0301", "x"};
    const QStringList kinds {"Plain Text", "PDF", "Folder", "JSON"};
    const auto randomItem = [&](const QString &name) {
        std::optional<qint64> date;
        if (random.bounded(5) != 0)
            date = random.bounded(50);
        return item(f, name, random.bounded(40), date, kinds.at(random.bounded(kinds.size())));
    };
    QList<FileItem> items;
    for (int i = 0; i < 3000; ++i) {
        items << randomItem(stems.at(random.bounded(stems.size())) + QString::number(i % 97)
                            + QLatin1Char('_') + QString::number(i)
                            + (random.bounded(10) == 0 ? "/" : ".txt"));
    }
    QSet<QString> removed;
    QList<FileItem> added;
    for (int i = 0; i < 150; ++i) {
        const FileItem &gone = items.at(random.bounded(items.size()));
        if (removed.contains(gone.id()))
            continue;
        removed.insert(gone.id());
        if (i % 3 == 0)
            added << randomItem(gone.name);  // replaced: the same name, other facts
    }
    for (int i = 0; i < 60; ++i)
        added << randomItem(stems.at(random.bounded(stems.size()))
                            + QString::number(random.bounded(97)) + "_new" + QString::number(i)
                            + ".txt");
    QList<FileItem> expected;
    for (const FileItem &each : std::as_const(items)) {
        if (!removed.contains(each.id()))
            expected << each;
    }
    expected << added;
    const ItemCatalog fresh(expected);

    for (const bool prepared : {true, false}) {
        const ItemCatalog base(items);
        if (prepared)
            base.prepare();
        else
            base.displayList({}, SortKey::size, SortDirection::ascending);  // only one order made
        const ItemCatalog patched = base.sortingCopy().patched(removed, added);
        EXPECT_EQ(patched.items(), expected);
        for (const QString query : {"", "rep"}) {
            for (const SortKey key : allCases<SortKey>()) {
                for (const SortDirection direction : allCases<SortDirection>()) {
                    EXPECT_EQ(namesOf(patched.displayList(query, key, direction)),
                              namesOf(fresh.displayList(query, key, direction)))
                        << prepared << " " << query.toStdString() << " "
                        << rawValue(key).toStdString() << " " << rawValue(direction).toStdString();
                }
            }
        }
        EXPECT_EQ(patched.positionOf(added.last().id()), expected.size() - 1);
        EXPECT_EQ(patched.idSet().size(), expected.size());
        for (const FileItem &each : std::as_const(expected)) {
            EXPECT_EQ(patched.firstPositionWithKey(itemKey(each.id())),
                      fresh.firstPositionWithKey(itemKey(each.id())));
        }
    }
}

// Two spellings of one name (composed and decomposed) are two items with
// one key: when the first goes, the other is the key's first item.
TEST(ItemCatalog, APatchFindsTheRemainingItemOfAKeyWhoseFirstItemWent)
{
    const QList<FileItem> items {item(f, "caf\u00e9.txt"), item(f, "b.txt"),
                                 item(f, "cafe\u0301.txt")};
    const ItemCatalog base(items);
    base.prepare();
    const ItemCatalog patched
        = base.sortingCopy().patched({items.first().id()}, {item(f, "caf\u00e9.md")});
    EXPECT_EQ(patched.firstPositionWithKey(itemKey(items.first().id())), 1);
    EXPECT_EQ(namesOf(patched.displayList("caf", SortKey::name, SortDirection::ascending)),
              namesOf(ItemCatalog(patched.items())
                          .displayList("caf", SortKey::name, SortDirection::ascending)));
}

TEST(ItemCatalog, TypingAndDeletingFilterCharactersGivesWhatAFreshCatalogGives)
{
    // A longer query scores only the names a shorter one kept, and a query
    // typed before comes back from memory; neither may change the result.
    QRandomGenerator random(5);
    const QStringList stems {"Report", "re_port", "r\u00e9sum\u00e9", "cafe\u0301", "caf\u00e9",
                             "repo",   "x"};
    QList<FileItem> items;
    for (int i = 0; i < 20'000; ++i) {
        items << item(f, stems.at(random.bounded(stems.size())) + QString::number(i) + ".txt",
                      random.bounded(40), random.bounded(50), "Plain Text");
    }
    const ItemCatalog catalog(items);
    for (const QString query : {"r", "re", "rep", "repo", "rep", "re", "r", "", "r", "rE", "c",
                                "cafe", "cafe\u0301", "cafe", "e", "e\u0301"}) {
        for (const SortKey key : {SortKey::name, SortKey::size}) {
            EXPECT_EQ(catalog.displayList(query, key, SortDirection::ascending),
                      referenceDisplayList(items, query, key, SortDirection::ascending))
                << query.toStdString() << " " << rawValue(key).toStdString();
        }
    }
}

TEST(ItemCatalog, OrdersWrittenIntoMemoryLetGoGiveWhatAFreshCatalogGives)
{
    // The orders of filter results dropped from memory and of descending
    // lists are written into memory earlier orders let go, also across the
    // catalogs of one folder; a list still held must never change under it.
    QRandomGenerator random(9);
    const QStringList stems {"Report", "re_port", "repo", "cafe", "x"};
    QList<FileItem> items;
    for (int i = 0; i < 5'000; ++i) {
        items << item(f, stems.at(random.bounded(stems.size())) + QString::number(i) + ".txt",
                      random.bounded(40), random.bounded(50), "Plain Text");
    }
    ItemCatalog first(items);
    first.prepare();
    const QList<FileItem> heldList
        = first.displayList("re", SortKey::name, SortDirection::descending);
    const DisplayList held = first.display("re", SortKey::name, SortDirection::descending);
    ItemCatalog second(items);
    second.prepare();
    second.shareOrderMemoryWith(first);
    for (const QString query : {"r", "re", "rep", "repo", "c", "ca", "caf", "cafe", "x", "x1", "x2",
                                "e", "r", "", "re", "rep"}) {
        for (const ItemCatalog *catalog : {&first, &second}) {
            for (const SortDirection direction : allCases<SortDirection>()) {
                EXPECT_EQ(catalog->displayList(query, SortKey::size, direction),
                          referenceDisplayList(items, query, SortKey::size, direction))
                    << query.toStdString() << " " << rawValue(direction).toStdString();
            }
        }
    }
    EXPECT_EQ(held.toList(), heldList);
}

TEST(ItemCatalog, FilteredItemsOfEqualKindKeepTheMatchersOrder)
{
    // "rep" scores 19 at the start of a name, 14 after "_", 9 inside a word.
    const ItemCatalog catalog(
        {item(f, "xrep.txt", 1, 1, "Plain Text"), item(f, "rep.txt", 1, 1, "Plain Text"),
         item(f, "a_rep.txt", 1, 1, "Plain Text"), item(f, "rep.md", 1, 1, "Markdown"),
         item(f, "other.txt", 1, 1, "Plain Text")});
    EXPECT_EQ(namesOf(catalog.displayList("rep", SortKey::kind, SortDirection::ascending)),
              (QStringList {"rep.md", "rep.txt", "a_rep.txt", "xrep.txt"}));
    EXPECT_EQ(namesOf(catalog.displayList("rep", SortKey::kind, SortDirection::descending)),
              (QStringList {"xrep.txt", "a_rep.txt", "rep.txt", "rep.md"}));
}

TEST(ItemCatalog, EmptyFilterKeepsEveryItemAndBlankFilterIsAQuery)
{
    const ItemCatalog catalog({item(f, "a b"), item(f, "ab")});
    EXPECT_EQ(catalog.displayList({}, SortKey::name, SortDirection::ascending).size(), 2);
    EXPECT_EQ(namesOf(catalog.displayList(" ", SortKey::name, SortDirection::ascending)),
              QStringList {"a b"});
}

TEST(ItemCatalog, LooksItemsUpByExactIdAndByFirstNfcKey)
{
    const QString composed = QStringLiteral("/f/caf\u00e9");
    const QString decomposed = QStringLiteral("/f/cafe\u0301");
    const ItemCatalog catalog({item(f, "x"), item(f, QStringLiteral("cafe\u0301")),
                               item(f, QStringLiteral("caf\u00e9"))});
    EXPECT_EQ(catalog.positionOf(composed), 2);
    EXPECT_EQ(catalog.positionOf(decomposed), 1);
    EXPECT_FALSE(catalog.positionOf(QStringLiteral("/f/y")));
    EXPECT_EQ(catalog.firstPositionWithKey(itemKey(composed + QStringLiteral("/."))), 1);
}

}  // namespace
