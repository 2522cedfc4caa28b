/*
 * Checks how the file-operation error types become user messages and log text. Parameterised
 * tables render each error's userMessage in Japanese and compare it with fixed strings. Separate
 * tests cover equality, English renderings and the localised texts behind system error codes.
 * Errors are captured as Shown values when the tables are built, and rendering happens inside each
 * test through a LanguageEnvironment for the chosen language.
 */
#include "model/operations/BatchRenameError.h"
#include "model/operations/DeleteError.h"
#include "model/operations/ErrorReason.h"
#include "model/operations/RenameError.h"
#include "model/operations/TransferError.h"
#include "model/settings/AppLanguage.h"
#include "services/language/LanguageEnvironment.h"
#include "support/LabeledRow.h"

#include <gtest/gtest.h>

#include <QSet>

#include <cerrno>

namespace {

// A reason as the system-error mapping would give it, here as plain text.
LocalizedText reason(const char *text)
{
    // Verbatim text shows unchanged in every language, so the expected strings can contain it
    // literally.
    return LocalizedText::verbatimText(QString::fromUtf8(text));
}

QString inLanguage(const LocalizedText &text, AppLanguage language)
{
    // Builds an environment from the language's bundle and renders the text through it.
    return LanguageEnvironment(LanguageEnvironment::bundleForLanguage(language)).text(text);
}

// What an error shows to the user and writes to the log. The rows are built
// before main, so the tables are read in the test itself.
struct Shown {
    // Kept unrendered so the test can pick the language later.
    LocalizedText message;
    QString logged;
};

template<typename Error>
Shown shown(const Error &error)
{
    // Works for any error type that has userMessage() and what(), so one row type serves all four
    // kinds.
    return Shown {error.userMessage(), QString::fromUtf8(error.what())};
}

struct MessageCase : LabeledRow {
    Shown actual;
    QString expected;
};

class UserMessage : public testing::TestWithParam<MessageCase> { };

TEST_P(UserMessage, IsTheFixedJapaneseText)
{
    EXPECT_EQ(inLanguage(GetParam().actual.message, AppLanguage::ja), GetParam().expected);
    // The log holds the message's keys and payload, whatever the language.
    EXPECT_FALSE(GetParam().actual.logged.isEmpty());
}

// Used by the rollbackFailed rows; the names appear in list order.
const QStringList twoNames {"a", "b"};

// Rename errors carry no item name. With an empty reason the message ends without one; with a
// reason, the reason follows a colon.
INSTANTIATE_TEST_SUITE_P(
    Rename, UserMessage,
    testing::Values(
        MessageCase {"otherWithoutReason", shown(RenameError::other({})),
                     "名前を変更できませんでした。"},
        MessageCase {"otherWithReason", shown(RenameError::other(reason("Disk full"))),
                     "名前を変更できませんでした: Disk full"},
        MessageCase {"collision", shown(RenameError::collision()),
                     "同じ名前の項目が既に存在します。別の名前を入力してください。"},
        MessageCase {"permissionDenied", shown(RenameError::permissionDenied()),
                     "権限がないため名前を変更できませんでした。アクセス権を確認してください。"}),
    rowName);

// Delete errors take a full path and show only its last component, unlike transfer errors, which
// show the item exactly as given.
INSTANTIATE_TEST_SUITE_P(
    Delete, UserMessage,
    testing::Values(
        MessageCase {"permissionDeniedNamesTheLastComponent",
                     shown(DeleteError::permissionDenied("/home/ann/a.txt")),
                     "権限がないため「a.txt」を削除できませんでした。アクセス権を確認してください。"
                     "すべての項目は元の場所に戻しました。"},
        MessageCase {"failedWithReason",
                     shown(DeleteError::failed("/home/ann/a.txt", reason("I/O error"))),
                     "「a.txt」を削除できませんでした: I/O "
                     "error。すべての項目は元の場所に戻しました。"},
        MessageCase {"failedWithoutReason", shown(DeleteError::failed("/home/ann/a.txt", {})),
                     "「a.txt」を削除できませんでした。すべての項目は元の場所に戻しました。"},
        // Refused before any step: nothing was put back, nothing changed.
        MessageCase {"refused", shown(DeleteError::refused("/home/ann/a.txt", reason("bad name"))),
                     "「a.txt」をゴミ箱に入れられませんでした。bad name。何も変更されていません。"},
        MessageCase {"rollbackFailedWithoutNames", shown(DeleteError::rollbackFailed({})),
                     "削除に失敗し、復元にも失敗しました。ゴミ箱を確認してください。"},
        MessageCase {"rollbackFailedWithNames", shown(DeleteError::rollbackFailed(twoNames)),
                     "削除に失敗し、次の項目を元の場所に戻せませんでした: "
                     "a、b。ゴミ箱を確認してください。"}),
    rowName);

INSTANTIATE_TEST_SUITE_P(
    Transfer, UserMessage,
    testing::Values(
        MessageCase {"permissionDenied", shown(TransferError::permissionDenied("a.txt")),
                     "権限がないため「a.txt」を移動またはコピーできませんでした。アクセス権を確認"
                     "してください。すべての項目は元の場所に戻しました。"},
        MessageCase {"failedWithReason", shown(TransferError::failed("a.txt", reason("No space"))),
                     "「a.txt」を移動またはコピーできませんでした: No "
                     "space。すべての項目は元の場所に戻しました。"},
        MessageCase {"failedWithoutReason", shown(TransferError::failed("a.txt", {})),
                     "「a.txt」を移動またはコピーできませんでした。すべての項目は元の場所に戻しま"
                     "した。"},
        MessageCase {"refused", shown(TransferError::refused("a.txt", reason("bad name"))),
                     "「a.txt」を移動またはコピーできませんでした。bad "
                     "name。何も変更されていません。"},
        // The item is the name as given, not cut at a "/".
        MessageCase {"itemShownUnchanged", shown(TransferError::failed("x/y", {})),
                     "「x/y」を移動またはコピーできませんでした。すべての項目は元の場所に戻しまし"
                     "た。"},
        MessageCase {"rollbackFailedWithoutNames", shown(TransferError::rollbackFailed({})),
                     "移動またはコピーに失敗し、復元にも失敗しました。移動元・移動先のフォルダと"
                     "ゴミ箱を確認してください。"},
        MessageCase {"rollbackFailedWithNames", shown(TransferError::rollbackFailed(twoNames)),
                     "移動またはコピーに失敗し、次の項目を元の場所に戻せませんでした: "
                     "a、b。移動元・移動先のフォルダとゴミ箱を確認してください。"}),
    rowName);

// The one-name rollback row shows that a single name appears with no separator.
INSTANTIATE_TEST_SUITE_P(
    BatchRename, UserMessage,
    testing::Values(
        MessageCase {"permissionDenied", shown(BatchRenameError::permissionDenied("a.txt")),
                     "権限がないため「a.txt」をリネームできませんでした。アクセス権を確認してくだ"
                     "さい。すべての項目は元の名前に戻しました。"},
        MessageCase {"failedWithReason", shown(BatchRenameError::failed("a.txt", reason("Busy"))),
                     "「a.txt」をリネームできませんでした: Busy。すべての項目は元の名前に戻しまし"
                     "た。"},
        MessageCase {"failedWithoutReason", shown(BatchRenameError::failed("a.txt", {})),
                     "「a.txt」をリネームできませんでした。すべての項目は元の名前に戻しました。"},
        MessageCase {"refused", shown(BatchRenameError::refused("a.txt", reason("bad name"))),
                     "「a.txt」をリネームできませんでした。bad name。何も変更されていません。"},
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

// Equality compares the case and the whole payload: reason text, path and the order of names all
// count, and an empty reason differs from a given one.
TEST(FileOperationErrors, EqualWhenSameCaseAndPayload)
{
    EXPECT_EQ(RenameError::other(reason("x")), RenameError::other(reason("x")));
    EXPECT_NE(RenameError::other(reason("x")), RenameError::other(reason("y")));
    EXPECT_NE(RenameError::collision(), RenameError::permissionDenied());

    EXPECT_EQ(DeleteError::failed("/a/b", reason("r")), DeleteError::failed("/a/b", reason("r")));
    EXPECT_NE(DeleteError::failed("/a/b", reason("r")), DeleteError::failed("/c/b", reason("r")));
    EXPECT_NE(DeleteError::permissionDenied("/a/b"), DeleteError::failed("/a/b", {}));

    EXPECT_EQ(TransferError::rollbackFailed(twoNames), TransferError::rollbackFailed(twoNames));
    EXPECT_NE(TransferError::rollbackFailed({"a", "b"}), TransferError::rollbackFailed({"b", "a"}));
    EXPECT_NE(BatchRenameError::failed("a", reason("r")), BatchRenameError::failed("a", {}));
}

// The same messages read in English in an English interface, names and
// reasons in their places.
TEST(FileOperationErrors, HaveEnglishTwins)
{
    // A generic lambda, so each error type's userMessage can be rendered in English through the
    // same call.
    const auto english
        = [](const auto &error) { return inLanguage(error.userMessage(), AppLanguage::en); };
    // A reason from ErrorReason::of(EEXIST) is localised too, so its English text is embedded in
    // the message.
    EXPECT_EQ(english(TransferError::failed("minutes-01.txt", ErrorReason::of(EEXIST))),
              "“minutes-01.txt” couldn’t be moved or copied: An item with that name already "
              "exists. All items were put back where they were.");
    EXPECT_EQ(english(DeleteError::rollbackFailed(twoNames)),
              "The move to the Trash failed, and these items couldn’t be put back: a, b. Check "
              "the Trash.");
    EXPECT_EQ(english(RenameError::collision()),
              "An item with the same name already exists. Enter a different name.");
    // A name holding a placeholder is shown as it is.
    EXPECT_EQ(english(BatchRenameError::failed("%2.txt", reason("busy"))),
              "“%2.txt” couldn’t be renamed: busy. All items got their old names back.");
}

// Every error code a file operation meets reads as a text of our own in both
// languages; codes that mean the same to a user share one, and a code
// without a text of its own gives the generic reason.
TEST(FileOperationErrors, ReasonsHaveTextsInBothLanguages)
{
    const LanguageEnvironment japanese(LanguageEnvironment::bundleForLanguage(AppLanguage::ja));
    const LanguageEnvironment english(LanguageEnvironment::bundleForLanguage(AppLanguage::en));
    const QList<int> codes {ENOENT,  EACCES,  EPERM,        EEXIST, ENOTEMPTY, ENOSPC,
                            EDQUOT,  EROFS,   ENAMETOOLONG, EINVAL, EXDEV,     EBUSY,
                            ETXTBSY, ENOTDIR, EISDIR,       ELOOP,  EIO,       EILSEQ};
    QSet<QString> englishTexts;
    // Each code must map to a key that both languages translate, and translate differently; an
    // untranslated key would render as the key itself.
    for (const int code : codes) {
        SCOPED_TRACE(code);
        const QString key = ErrorReason::keyFor(code);
        EXPECT_TRUE(ErrorReason::isKnown(code));
        EXPECT_NE(japanese.text(key), key);
        EXPECT_NE(english.text(key), key);
        EXPECT_NE(japanese.text(key), english.text(key));
        englishTexts.insert(english.text(key));
    }
    // There are 18 codes but only 15 texts, because three codes reuse another code's text, as
    // EPERM does with EACCES.
    EXPECT_EQ(englishTexts.size(), 15);  // EPERM, EDQUOT and ETXTBSY share a text
    EXPECT_EQ(ErrorReason::keyFor(EACCES), ErrorReason::keyFor(EPERM));
    // EPROTO has no text of its own, so of(EPROTO) falls back to the generic reason, as code 0
    // does.
    EXPECT_FALSE(ErrorReason::isKnown(EPROTO));
    EXPECT_EQ(english.text(ErrorReason::of(EPROTO)), "An unexpected error occurred");
    EXPECT_EQ(japanese.text(ErrorReason::of(0)), "予期しないエラーが発生しました");
}

}  // namespace
