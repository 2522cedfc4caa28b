#include "AppStateFixture.h"

#include "services/language/LanguageEnvironment.h"
#include "state/palette/CommandPaletteStore.h"
#include "support/LabeledRow.h"

#include <algorithm>
#include <optional>

namespace {

// A query typed into the palette, or (with `bookmarks`) the bookmarks
// replaced before it is typed.
struct Step {
    QString query;
    std::optional<QStringList> bookmarks;
};

struct TypingCase : LabeledRow {
    QList<Step> steps;
};

// The palette keeps what it prepared from the bookmarks and visits between
// keystrokes and, while the query grows, ranks only the previous matches.
// Typed in any order, its rows must be the rows of a palette given the same
// query at once.
class PaletteTyping
    : public AppStateTest
    , public testing::WithParamInterface<TypingCase> {
protected:
    PaletteTyping()
    {
        tree.addFolder("start");
        makeState({"start"});
        visits.setEntries({{"/home/ann/src/marrow"}, {"/srv/Repo_backup"}, {"/a/\u00c9clair"}});
        setBookmarks({"/home/ann/Projects/repo", "/tmp/re-po", "/b/E\u0301clair",
                      "/c/\u0130stanbul", "/g/abc/bca/cab", "/"});
    }

    void setBookmarks(const QStringList &urls)
    {
        QList<Bookmark> marks;
        for (const QString &url : urls)
            marks.append({bookmarkIds.make(), url, clock.now()});
        bookmarks.setBookmarks(marks);
    }

    // The rows without their ids, which every ranking draws afresh.
    static QList<PaletteItem> withoutIds(QList<PaletteItem> rows)
    {
        for (PaletteItem &row : rows)
            row.id = QUuid();
        return rows;
    }

    LanguageEnvironment language {LanguageBundle()};
    RandomUuidSource rowIds;
};

TEST_P(PaletteTyping, ShowsTheRowsOfAPaletteRankingTheQueryAtOnce)
{
    CommandPaletteStore typed(bookmarks, *state, visits, language, rowIds);
    typed.present();
    for (const Step &step : GetParam().steps) {
        if (step.bookmarks)
            setBookmarks(*step.bookmarks);
        typed.setQuery(step.query);
        CommandPaletteStore fresh(bookmarks, *state, visits, language, rowIds);
        fresh.setQuery(step.query);
        SCOPED_TRACE(step.query.toStdString());
        EXPECT_EQ(withoutIds(typed.items()), withoutIds(fresh.items()));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Queries, PaletteTyping,
    testing::Values(
        TypingCase {"typedLetterByLetter", {{"r"}, {"re"}, {"rep"}, {"repo"}, {"repob"}}},
        TypingCase {"backspaceWidensAgain", {{"rep"}, {"re"}, {"r"}, {"rb"}}},
        TypingCase {"pastedQuery", {{"m"}, {"m/src/marrow"}, {"m/src/marrowx"}}},
        TypingCase {"firstLetterChanges", {{"ab"}, {"cb"}, {"cba"}}},
        TypingCase {"combiningMarkJoinsTheLastLetter", {{"e"}, {"e\u0301"}, {"e\u0301c"}}},
        TypingCase {"clearedAndTypedAgain", {{"re"}, {""}, {"c"}, {"ca"}}},
        TypingCase {"nothingThenSomething", {{"zq"}, {"zqx"}, {"z"}, {""}, {"r"}, {"re"}}},
        TypingCase {"bookmarksChangeBetweenKeystrokes",
                    {{"ab"},
                     {"abc", QStringList {"/n/abcd", "/g/abc/bca/cab"}},
                     {"abcd"},
                     {"abc", QStringList {"/"}},
                     {"abcx"}}}),
    rowName);

// Visits recorded between keystrokes count at once.
TEST_F(PaletteTyping, ANewVisitJoinsTheRowsOfTheTypedQuery)
{
    CommandPaletteStore typed(bookmarks, *state, visits, language, rowIds);
    typed.setQuery("q");
    visits.setEntries({{"/x/quartz"}});
    typed.setQuery("qu");
    CommandPaletteStore fresh(bookmarks, *state, visits, language, rowIds);
    fresh.setQuery("qu");
    EXPECT_EQ(withoutIds(typed.items()), withoutIds(fresh.items()));
    EXPECT_TRUE(std::any_of(typed.items().cbegin(), typed.items().cend(),
                            [](const PaletteItem &row) { return row.title == "quartz"; }));
}

}  // namespace
