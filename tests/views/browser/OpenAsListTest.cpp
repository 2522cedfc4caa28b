/*
 * Tests that openAsList puts the default application first and orders the rest by the Unicode
 * scalar values of their names. Equal or canonically equivalent names keep their input order, and
 * an id listed twice appears once. The helpers build applications that carry only an id and a
 * name, and reduce each result to its ids so the cases compare plain string lists.
 */
#include "views/browser/OpenAsList.h"
#include "support/LabeledRow.h"

#include <gtest/gtest.h>

namespace {

// Only the id and the display name affect ordering, so the two trailing fields stay empty.
DesktopApplication app(const char *id, const QString &name)
{
    return DesktopApplication {QString::fromLatin1(id), name, {}, {}};
}

QStringList ids(const QList<DesktopApplication> &applications)
{
    QStringList found;
    for (const DesktopApplication &application : applications)
        found << application.id;
    return found;
}

// A case runs with no default when defaultApplication is empty; expected lists ids in the order
// openAsList must return them.
struct OrderCase : LabeledRow {
    std::optional<DesktopApplication> defaultApplication;
    QList<DesktopApplication> all;
    QStringList expected;
};

class OpenAsOrder : public testing::TestWithParam<OrderCase> { };

TEST_P(OpenAsOrder, DefaultFirstThenByScalarValues)
{
    EXPECT_EQ(ids(openAsList(GetParam().defaultApplication, GetParam().all)), GetParam().expected);
}

// In defaultListedOnceFirst, "z" is both the default and in the list. It comes first and is not
// repeated, so the order is z, a, b.
INSTANTIATE_TEST_SUITE_P(
    Rules, OpenAsOrder,
    testing::Values(
        OrderCase {{"defaultListedOnceFirst"},
                   app("z", "Zed"),
                   {app("b", "Beta"), app("z", "Zed"), app("a", "Alpha")},
                   {"z", "a", "b"}},
        OrderCase {{"defaultNotAmongTheOthers"}, app("z", "Zed"), {app("b", "Beta")}, {"z", "b"}},
        OrderCase {{"noDefault"}, std::nullopt, {app("b", "Beta"), app("a", "Alpha")}, {"a", "b"}},
        OrderCase {{"nothing"}, std::nullopt, {}, {}},
        OrderCase {{"capitalsBeforeSmallLetters"},
                   std::nullopt,
                   {app("l", "alpha"), app("u", "Zulu")},
                   {"u", "l"}},
        OrderCase {{"equalNamesKeepTheRegistrysOrder"},
                   std::nullopt,
                   {app("2", "Same"), app("1", "Same"), app("0", "Other")},
                   {"0", "2", "1"}},
        OrderCase {{"canonicallyEqualNamesAreEqual"},
                   std::nullopt,
                   {app("d", QStringLiteral("e\u0301")), app("c", QStringLiteral("\u00e9"))},
                   {"d", "c"}},
        // UTF-16 would put U+1D400 (a surrogate pair) before U+FF21.
        OrderCase {
            {"scalarValuesPastThePlane"},
            std::nullopt,
            {app("math", QStringLiteral("\U0001D400")), app("wide", QStringLiteral("\uFF21"))},
            {"wide", "math"}},
        OrderCase {
            {"anIdListedTwiceOnce"}, std::nullopt, {app("a", "Alpha"), app("a", "Alpha")}, {"a"}}),
    rowName);

}  // namespace
