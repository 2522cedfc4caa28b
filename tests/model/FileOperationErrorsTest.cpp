/*
 * Pins down the Japanese texts that rename, delete, transfer and batch-rename errors show, and how
 * these errors compare. Each row captures an error's texts once through shown(), and the
 * parameterised test requires both the user message and the what() text to equal the one expected
 * string, so the dialog and the log read alike. Rows cover errors with and without a reason,
 * permission errors, and failed rollbacks with no, one or several names.
 */
#include "model/operations/BatchRenameError.h"
#include "model/operations/DeleteError.h"
#include "model/operations/RenameError.h"
#include "model/operations/TransferError.h"
#include "support/LabeledRow.h"

#include <gtest/gtest.h>

namespace {

// What an error shows to the user and writes to the log.
struct Shown {
    // Text from userMessage(), the one meant for the user.
    QString message;
    // The what() bytes decoded as UTF-8, so the Japanese text compares equal to a QString.
    QString logged;
};

// Works for any of the four error types, since it only needs userMessage() and what(); rows then
// hold plain strings.
template<typename Error>
Shown shown(const Error &error)
{
    return Shown {error.userMessage(), QString::fromUtf8(error.what())};
}

// One row: a label for rowName, the captured texts, and the single string both of them must equal.
struct MessageCase : LabeledRow {
    Shown actual;
    QString expected;
};

class UserMessage : public testing::TestWithParam<MessageCase> { };

TEST_P(UserMessage, IsTheFixedJapaneseText)
{
    // The same expected text is checked against the message and the log line, so neither may add a
    // prefix or use other wording.
    EXPECT_EQ(GetParam().actual.message, GetParam().expected);
    EXPECT_EQ(GetParam().actual.logged, GetParam().expected);
}

// Shared by the rows and the equality test; its order matters, since the same names in reverse
// order compare unequal.
const QStringList twoNames {"a", "b"};

// Rename names no item: a reason follows a colon, and an empty reason gives the plain sentence
// ending in 。 instead.
INSTANTIATE_TEST_SUITE_P(
    Rename, UserMessage,
    testing::Values(
        MessageCase {"otherWithoutReason", shown(RenameError::other("")),
                     "名前を変更できませんでした。"},
        MessageCase {"otherWithReason", shown(RenameError::other("Disk full")),
                     "名前を変更できませんでした: Disk full"},
        MessageCase {"collision", shown(RenameError::collision()),
                     "同じ名前の項目が既に存在します。別の名前を入力してください。"},
        MessageCase {"permissionDenied", shown(RenameError::permissionDenied()),
                     "権限がないため名前を変更できませんでした。アクセス権を確認してください。"}),
    rowName);

// DeleteError takes a full path but names only its last component inside 「」; each case but a
// failed rollback adds that all items were put back, and rollback names are joined with 、, while
// an empty list gets a sentence with no names.
INSTANTIATE_TEST_SUITE_P(
    Delete, UserMessage,
    testing::Values(
        MessageCase {"permissionDeniedNamesTheLastComponent",
                     shown(DeleteError::permissionDenied("/home/ann/a.txt")),
                     "権限がないため「a.txt」を削除できませんでした。アクセス権を確認してください。"
                     "すべての項目は元の場所に戻しました。"},
        MessageCase {"failedWithReason", shown(DeleteError::failed("/home/ann/a.txt", "I/O error")),
                     "「a.txt」を削除できませんでした: I/O "
                     "error。すべての項目は元の場所に戻しました。"},
        MessageCase {"failedWithoutReason", shown(DeleteError::failed("/home/ann/a.txt", "")),
                     "「a.txt」を削除できませんでした。すべての項目は元の場所に戻しました。"},
        MessageCase {"rollbackFailedWithoutNames", shown(DeleteError::rollbackFailed({})),
                     "削除に失敗し、復元にも失敗しました。ゴミ箱を確認してください。"},
        MessageCase {"rollbackFailedWithNames", shown(DeleteError::rollbackFailed(twoNames)),
                     "削除に失敗し、次の項目を元の場所に戻せませんでした: "
                     "a、b。ゴミ箱を確認してください。"}),
    rowName);

// Same pattern as delete, but the rollback hint sends the user to the source and destination
// folders as well as the trash.
INSTANTIATE_TEST_SUITE_P(
    Transfer, UserMessage,
    testing::Values(
        MessageCase {"permissionDenied", shown(TransferError::permissionDenied("a.txt")),
                     "権限がないため「a.txt」を移動またはコピーできませんでした。アクセス権を確認"
                     "してください。すべての項目は元の場所に戻しました。"},
        MessageCase {"failedWithReason", shown(TransferError::failed("a.txt", "No space")),
                     "「a.txt」を移動またはコピーできませんでした: No "
                     "space。すべての項目は元の場所に戻しました。"},
        MessageCase {"failedWithoutReason", shown(TransferError::failed("a.txt", "")),
                     "「a.txt」を移動またはコピーできませんでした。すべての項目は元の場所に戻しま"
                     "した。"},
        // The item is the name as given, not cut at a "/".
        MessageCase {"itemShownUnchanged", shown(TransferError::failed("x/y", "")),
                     "「x/y」を移動またはコピーできませんでした。すべての項目は元の場所に戻しまし"
                     "た。"},
        MessageCase {"rollbackFailedWithoutNames", shown(TransferError::rollbackFailed({})),
                     "移動またはコピーに失敗し、復元にも失敗しました。移動元・移動先のフォルダと"
                     "ゴミ箱を確認してください。"},
        MessageCase {"rollbackFailedWithNames", shown(TransferError::rollbackFailed(twoNames)),
                     "移動またはコピーに失敗し、次の項目を元の場所に戻せませんでした: "
                     "a、b。移動元・移動先のフォルダとゴミ箱を確認してください。"}),
    rowName);

// Batch rename reports that items went back to their old names; a single name that could not be
// restored is listed with no separator.
INSTANTIATE_TEST_SUITE_P(
    BatchRename, UserMessage,
    testing::Values(
        MessageCase {"permissionDenied", shown(BatchRenameError::permissionDenied("a.txt")),
                     "権限がないため「a.txt」をリネームできませんでした。アクセス権を確認してくだ"
                     "さい。すべての項目は元の名前に戻しました。"},
        MessageCase {"failedWithReason", shown(BatchRenameError::failed("a.txt", "Busy")),
                     "「a.txt」をリネームできませんでした: Busy。すべての項目は元の名前に戻しまし"
                     "た。"},
        MessageCase {"failedWithoutReason", shown(BatchRenameError::failed("a.txt", "")),
                     "「a.txt」をリネームできませんでした。すべての項目は元の名前に戻しました。"},
        MessageCase {"rollbackFailedWithoutNames", shown(BatchRenameError::rollbackFailed({})),
                     "リネームに失敗し、復元にも失敗しました。フォルダ内のファイル名を確認してくだ"
                     "さい。"},
        MessageCase {"rollbackFailedWithOneName", shown(BatchRenameError::rollbackFailed({"only"})),
                     "リネームに失敗し、次の項目を元の名前に戻せませんでした: "
                     "only。フォルダ内のファイル名を確認してください。"},
        MessageCase {"rollbackFailedWithNames", shown(BatchRenameError::rollbackFailed(twoNames)),
                     "リネームに失敗し、次の項目を元の名前に戻せませんでした: "
                     "a、b。フォルダ内のファイル名を確認してください。"}),
    rowName);

// Equality compares the error case and every payload field, not the shown text.
TEST(FileOperationErrors, EqualWhenSameCaseAndPayload)
{
    EXPECT_EQ(RenameError::other("x"), RenameError::other("x"));
    EXPECT_NE(RenameError::other("x"), RenameError::other("y"));
    EXPECT_NE(RenameError::collision(), RenameError::permissionDenied());

    EXPECT_EQ(DeleteError::failed("/a/b", "r"), DeleteError::failed("/a/b", "r"));
    // Both paths show as "b" to the user, yet they compare unequal because the whole path is kept.
    EXPECT_NE(DeleteError::failed("/a/b", "r"), DeleteError::failed("/c/b", "r"));
    // The same path with an empty reason is still a different case from permissionDenied.
    EXPECT_NE(DeleteError::permissionDenied("/a/b"), DeleteError::failed("/a/b", ""));

    EXPECT_EQ(TransferError::rollbackFailed(twoNames), TransferError::rollbackFailed(twoNames));
    EXPECT_NE(TransferError::rollbackFailed({"a", "b"}), TransferError::rollbackFailed({"b", "a"}));
    // An empty reason differs from "r" even with the same item.
    EXPECT_NE(BatchRenameError::failed("a", "r"), BatchRenameError::failed("a", ""));
}

}  // namespace
