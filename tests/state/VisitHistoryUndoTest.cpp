// Deleting from the visit history with its five-second undo, as the sheet's
// model runs it over a real history store and the manual clock.

#include "services/stores/VisitHistoryStore.h"
#include "state/AppStateFixture.h"
#include "state/lists/VisitHistoryPopoverModel.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

class VisitHistoryUndo : public AppStateTest {
protected:
    int beeps = 0;

    // The history, newest first: the folders of the tree named here.
    void makeHistory(const QStringList &names)
    {
        QList<VisitHistoryEntry> entries;
        for (const QString &name : names) {
            tree.addFolder(name);
            entries.append({tree.path(name)});
        }
        visits.setEntries(entries);
        makeState({""});
        model = std::make_unique<VisitHistoryPopoverModel>(
            visits, *state, scheduler,
            VisitHistoryPopoverModel::Services {
                [](const QString &path) { return QFileInfo::exists(path); }, [this] { ++beeps; }});
        model->appear();
    }

    QString stored() const
    {
        QStringList names;
        for (const VisitHistoryEntry &entry : visits.entries())
            names << lastPathComponent(entry.url);
        return names.join(QLatin1Char(','));
    }

    QString selected() const
    {
        return model->selectedID() ? lastPathComponent(*model->selectedID()) : QStringLiteral("-");
    }

    std::unique_ptr<VisitHistoryPopoverModel> model;
};

TEST_F(VisitHistoryUndo, PutsTheEntryBackWhereItStoodAndSelectsIt)
{
    makeHistory({"a", "b", "c"});
    model->select(tree.path("b"));
    ASSERT_TRUE(model->deleteSelected());
    EXPECT_EQ(stored(), "a,c");
    EXPECT_EQ(selected(), "c");  // the row that moved up into its place

    ASSERT_TRUE(model->undoDelete());
    EXPECT_EQ(stored(), "a,b,c");
    EXPECT_EQ(model->visibleEntries().size(), 3);
    EXPECT_EQ(selected(), "b");
    EXPECT_EQ(model->lastDeleted(), std::nullopt);
    EXPECT_FALSE(model->undoDelete());  // nothing left to undo
}

TEST_F(VisitHistoryUndo, OfferEndsFiveSecondsAfterTheNewestDeletion)
{
    makeHistory({"a", "b", "c"});
    model->deleteEntry(tree.path("a"));
    scheduler.advance(3s);
    model->deleteEntry(tree.path("c"));
    ASSERT_TRUE(model->lastDeleted());
    EXPECT_EQ(model->lastDeleted()->entry.url, tree.path("c"));
    EXPECT_EQ(model->lastDeleted()->storeIndex, 1);

    scheduler.advance(4s);  // 7 s after the first, 4 s after the second
    ASSERT_TRUE(model->lastDeleted());
    scheduler.advance(1s);
    EXPECT_EQ(model->lastDeleted(), std::nullopt);
    EXPECT_FALSE(model->undoDelete());
    EXPECT_EQ(stored(), "b");  // both deletions stay done
}

TEST_F(VisitHistoryUndo, LastEntryKeepsTheListUntilTheOfferEnds)
{
    makeHistory({"a"});
    EXPECT_FALSE(model->showsEmptyHistory());
    model->deleteSelected();
    EXPECT_EQ(selected(), "-");
    EXPECT_FALSE(model->showsEmptyHistory());
    scheduler.advance(5s);
    EXPECT_TRUE(model->showsEmptyHistory());
}

TEST_F(VisitHistoryUndo, DeletingAnEntryTheStoreLostKeepsTheEarlierOffer)
{
    makeHistory({"a", "b", "c"});
    model->deleteEntry(tree.path("a"));
    visits.removeEntry(tree.path("b"));  // gone from the history meanwhile
    model->deleteEntry(tree.path("b"));
    EXPECT_EQ(model->visibleEntries().size(), 1);  // hidden from the list too
    ASSERT_TRUE(model->lastDeleted());
    EXPECT_EQ(model->lastDeleted()->entry.url, tree.path("a"));
}

TEST_F(VisitHistoryUndo, ClosingTheSheetKeepsTheDeletion)
{
    makeHistory({"a", "b"});
    model->deleteEntry(tree.path("a"));
    model.reset();
    scheduler.advance(10s);  // the cancelled expiry must not touch a gone model
    EXPECT_EQ(stored(), "b");
}

}  // namespace
