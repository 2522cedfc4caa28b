#include "AppStateFixture.h"
#include "AwaitedFileOperations.h"

#include "model/operations/ErrorReason.h"
#include "platform/files/NativeName.h"
#include "services/language/LanguageEnvironment.h"
#include "state/app/OperationOutcome.h"
#include "state/lists/BookmarkPopoverModel.h"
#include "state/palette/CommandPaletteStore.h"
#include "support/LabeledRow.h"
#include "support/TwinNames.h"

#include <QSignalSpy>

#include <cerrno>
#include <functional>

namespace {

// "bad\xff" beside "bad\xef\xbf\xbd" ("bad" and U+FFFD) and a plain file,
// listed in one tab; the undecodable one is marked.
class TwinNamesInATab : public AppStateTest {
protected:
    TwinNamesInATab()
    {
        tree.addFile("plain.txt", "plain");
        tree.addFolder("dest");
        makeState({""});
        active().view().toggleMark(twins.undecodable());
    }

    const TwinNames twins {tree.root()};

    // The ids of the rows that show as "bad\uFFFD".
    QSet<QString> twinRows() const
    {
        QSet<QString> ids;
        for (const FileItem &item : active().view().displayItems()) {
            if (item.name == "bad\uFFFD")
                ids.insert(item.id());
        }
        return ids;
    }
};

TEST_F(TwinNamesInATab, AreTwoRowsAndOneMarkTicksOne)
{
    ASSERT_EQ(twins.made, 2);
    EXPECT_EQ(twinRows(), (QSet<QString> {twins.undecodable(), twins.valid()}));
    EXPECT_EQ(active().view().markedItemIDs(), QSet<QString> {twins.undecodable()});
    ASSERT_EQ(active().view().markedItems().size(), 1);
    EXPECT_EQ(active().view().markedItems().first().id(), twins.undecodable());

    active().view().toggleMark(twins.valid());
    EXPECT_EQ(active().view().markedItems().size(), 2);
    active().view().toggleMark(twins.undecodable());
    EXPECT_EQ(active().view().markedItemIDs(), QSet<QString> {twins.valid()});
}

struct RefusedCase : LabeledRow {
    std::function<OperationOutcome(const AwaitedFileOperations &, const QString &dest)> run;
    // The message says that nothing was changed, not that anything was
    // put back: no step was taken.
    QString messageKey;
};

class RefusedOperation
    : public TwinNamesInATab
    , public testing::WithParamInterface<RefusedCase> { };

TEST_P(RefusedOperation, TouchesNoFileAndLeavesBothRows)
{
    ASSERT_EQ(twins.made, 2);
    // The plain file is marked too: it must not go half-way either.
    active().view().toggleMark(tree.path("plain.txt"));
    const OperationOutcome outcome
        = GetParam().run(AwaitedFileOperations(state->fileOperations()), tree.path("dest"));
    ASSERT_TRUE(outcome.failure) << "the operation was not refused";
    // The refusal of an item error, not the text of an unexpected one.
    EXPECT_EQ(outcome.failure->text, GetParam().messageKey);
    EXPECT_FALSE(NativeName::isUndecodable(outcome.failure->describe()));
    EXPECT_EQ(outcome.itemToReveal, std::nullopt);  // its shown path names its twin
    // The refusal's arguments: the item's name, then the reason.
    ASSERT_EQ(outcome.failure->arguments.size(), 2u);
    EXPECT_TRUE((outcome.failure->arguments[1] == ErrorReason::of(EILSEQ)));

    EXPECT_TRUE(fs.ops.calls.isEmpty()) << fs.ops.calls.join('\n').toStdString();
    EXPECT_TRUE(twins.untouched());
    EXPECT_TRUE(tree.exists("plain.txt"));
    active().reloadInBackground();
    awaitListings();
    EXPECT_EQ(twinRows(), (QSet<QString> {twins.undecodable(), twins.valid()}));
    EXPECT_TRUE(active().view().markedItemIDs().contains(twins.undecodable()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedOperation,
    testing::Values(RefusedCase {"delete",
                                 [](const AwaitedFileOperations &o, const QString &) {
                                     return o.deleteMarked();
                                 },
                                 "delete.failure.refusedBecause"},
                    RefusedCase {"move",
                                 [](const AwaitedFileOperations &o, const QString &dest) {
                                     return o.move(dest, {});
                                 },
                                 "transfer.failure.refusedBecause"},
                    RefusedCase {"copy",
                                 [](const AwaitedFileOperations &o, const QString &dest) {
                                     return o.copy(dest, {});
                                 },
                                 "transfer.failure.refusedBecause"},
                    RefusedCase {"batchRename",
                                 [](const AwaitedFileOperations &o, const QString &) {
                                     return o.batchRename(BatchRenameRule::affix("old-", ""));
                                 },
                                 "batchRename.failure.refusedBecause"}),
    rowName);

TEST_F(TwinNamesInATab, OpeningOrCopyingThePathOfTheUndecodableOneIsRefused)
{
    QSignalSpy refused(&active(), &Navigator::undecodableItemRefused);
    active().view().clearMarks();
    active().view().select(twins.undecodable());
    active().openSelection();
    active().copyPath();
    active().view().toggleMark(twins.undecodable());
    active().view().toggleMark(twins.valid());
    active().copyPath();
    EXPECT_TRUE(opener.opened.isEmpty());
    EXPECT_TRUE(clipboard.copied.isEmpty());
    EXPECT_EQ(refused.size(), 3);
    EXPECT_EQ(refused.first().first().toString(), twins.undecodable());

    // The valid twin is an ordinary file.
    active().view().clearMarks();
    active().view().select(twins.valid());
    active().openSelection();
    active().copyPath();
    EXPECT_EQ(opener.opened, QStringList {twins.valid()});
    EXPECT_EQ(clipboard.copied, QStringList {twins.valid()});
}

// Shown at a path that is not valid UTF-8 (its listing refused), with no item
// under the cursor: the path of the place itself is not copied either.
TEST_F(TwinNamesInATab, ThePathOfAnUndecodablePlaceIsNotCopied)
{
    active().navigate(twins.undecodable());
    awaitListings();
    ASSERT_EQ(active().currentPath(), twins.undecodable());
    ASSERT_FALSE(active().view().cursorItem());
    QSignalSpy refused(&active(), &Navigator::undecodableItemRefused);
    active().copyPath();
    EXPECT_TRUE(clipboard.copied.isEmpty());
    EXPECT_EQ(refused.size(), 1);
}

// A folder whose name is not valid UTF-8 cannot be listed. Entering it, by
// Return, a bookmark or a visited folder in a new tab, or the palette, is
// refused where the user stands, with the reason for the pane to show;
// before, the tab went in and then, silently, to the folder's parent.
TEST_F(TwinNamesInATab, EnteringAnUndecodableFolderIsRefusedWhereTheUserStands)
{
    tree.addRawFolder("dir\xfe");
    const QString folder = NativeName::decode(tree.rawPath("dir\xfe"));
    active().reload();
    QStringList refused;
    QObject::connect(&active(), &Navigator::fileNotOpened, &active(),
                     [&refused](const QString &path, const FileOpenFailure &reason) {
                         if (reason == FileOpenFailure::undecodableName())
                             refused << path;
                     });
    const qsizetype visited = visits.entries().size();

    active().view().clearMarks();
    active().view().select(folder);
    active().openSelection();
    EXPECT_EQ(active().currentPath(), tree.root());
    EXPECT_EQ(active().history(), QStringList {tree.root()});

    state->addTab(folder);
    EXPECT_EQ(state->tabCount(), 1);

    bookmarks.add(folder);
    BookmarkPopoverModel bookmarkSheet(bookmarks, *state);
    bookmarks.setShowPopover(true);
    bookmarkSheet.appear();
    bookmarkSheet.select(bookmarks.bookmarks().first().id);
    bookmarkSheet.openSelected();
    EXPECT_EQ(state->tabCount(), 1);
    EXPECT_FALSE(bookmarks.showPopover());

    LanguageEnvironment language {LanguageBundle {}};
    SequentialUuidSource paletteIds;
    CommandPaletteStore palette(bookmarks, *state, visits, language, paletteIds);
    palette.present();
    palette.setQuery(QStringLiteral("dir"));
    const QList<PaletteItem> &rows = palette.items();
    const auto bookmarkRow = std::find_if(rows.cbegin(), rows.cend(), [](const PaletteItem &row) {
        return std::holds_alternative<PaletteItemKind::Bookmark>(row.kind.value);
    });
    ASSERT_NE(bookmarkRow, rows.cend());
    palette.setSelectedIndex(bookmarkRow - rows.cbegin());
    palette.executeSelected({});
    EXPECT_EQ(active().currentPath(), tree.root());

    // A search hit inside it: no tab, and the tab the user is in keeps its
    // listing and its cursor rather than being reloaded to select the hit.
    tree.addRawFile("dir\xfe/inner.txt");
    active().view().select(folder);
    const std::optional<QString> cursor = active().view().storedSelectedItemID();
    state->openSearchHit({folder + "/inner.txt", "inner.txt", false});
    EXPECT_EQ(state->tabCount(), 1);
    EXPECT_EQ(active().view().storedSelectedItemID(), cursor);

    EXPECT_EQ(refused, QStringList(5, folder));
    EXPECT_EQ(visits.entries().size(), visited);
}

}  // namespace
