#include "services/desktop/LaunchFailureText.h"
#include "model/settings/AppLanguage.h"
#include "services/language/LanguageEnvironment.h"

#include <gtest/gtest.h>

#include <QSet>

#include <cerrno>

namespace {

using Case = ProcessLaunchError::Case;

// Every cause of a program that did not start reads as one sentence of the
// interface language: its own reason (no key, nothing of the system's), its
// own colon and its own full stop. The sentence is looked up in the table
// the program ships.
TEST(LaunchFailureText, EveryCauseIsOneSentenceInEachLanguage)
{
    const LanguageEnvironment japanese(LanguageEnvironment::bundleForLanguage(AppLanguage::ja));
    const LanguageEnvironment english(LanguageEnvironment::bundleForLanguage(AppLanguage::en));
    const QString program = QStringLiteral("/opt/x y/wezterm");
    const std::vector<ProcessLaunchError> errors {
        {program, Case::programNotFound, ENOENT},
        {program, Case::notPermitted, EACCES},
        {program, Case::notAProgram, EISDIR},
        {program, Case::interpreterNotFound, ENOENT},
        {program, Case::terminalNotFound, ENOENT},
        {program, Case::folderNotFound, ENOENT},
        {program, Case::undecodableName},
        {program, Case::unusableCommandLine, 0, QStringLiteral("\"broken")},
        {program, Case::other, EROFS, QStringLiteral("execv: Read-only file system")},
        {program, Case::other, 0,
         QStringLiteral("execv: そのようなファイルやディレクトリはありません")},
    };
    QSet<QString> reasons;
    for (const ProcessLaunchError &error : errors) {
        SCOPED_TRACE(error.what());
        const QString inJapanese = japanese.text(launchFailureText(error));
        const QString reason = japanese.text(launchFailureReason(error));
        EXPECT_EQ(inJapanese, "「" + program + "」を起動できませんでした：" + reason + "。");
        EXPECT_FALSE(reason.contains(QLatin1Char('.')) || reason.contains(QLatin1Char(':')))
            << reason.toStdString();
        const QString inEnglish = english.text(launchFailureText(error));
        const QString englishReason = english.text(launchFailureReason(error));
        EXPECT_EQ(inEnglish, "“" + program + "” couldn’t be started: " + englishReason + ".");
        EXPECT_TRUE(englishReason.at(0).isUpper()) << englishReason.toStdString();
        EXPECT_FALSE(englishReason.contains(QLatin1Char('.'))) << englishReason.toStdString();
        EXPECT_FALSE(inEnglish.contains(QStringLiteral("execv"))
                     || inJapanese.contains(QStringLiteral("execv")));
        reasons.insert(reason);
    }
    // Each cause says its own; a code without a text says the generic one.
    EXPECT_EQ(reasons.size(), int(errors.size()));
    EXPECT_EQ(japanese.text(launchFailureReason(errors.back())), "予期しないエラーが発生しました");
}

}  // namespace
