#include "PaneFixture.h"

#include "model/settings/AppLanguage.h"
#include "services/desktop/LaunchFailureText.h"
#include "services/logging/Log.h"
#include "support/LabeledRow.h"
#include "support/RecordingSystemLog.h"
#include "views/browser/PaneToasts.h"
#include "views/common/Toast.h"

namespace {

class HandOffFailure : public PaneTest {
protected:
    void SetUp() override
    {
        PaneTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(showPane());
    }

    Toast &notice() const { return pane->toasts().notice(); }
};

// The terminal's failure is logged and said in the pane's notice; the
// hand-off's is logged and shown in an alert, in the words the error has for
// them.
TEST_F(HandOffFailure, TheTerminalIsLoggedAndNoticedTheHandOffAlsoShown)
{
    const ProcessLaunchError cannotStart(QStringLiteral("/usr/bin/wezterm"),
                                         ProcessLaunchError::Case::programNotFound);
    const TerminalServiceError missing = TerminalServiceError::appNotFound(TerminalApp::wezterm);
    const QString missingText = language.text(missing.errorDescription());
    for (const QString &description : {missingText, language.text("launch.failure.cannotStart")}) {
        SCOPED_TRACE(description.toStdString());
        terminal.failure.reset();
        terminal.launchFailure.reset();
        if (description == missingText)
            terminal.failure = missing;
        else
            terminal.launchFailure = cannotStart;
        alerts.warnings.clear();
        notice().dismiss();
        RecordingSystemLog log;
        const LogDestinationOverride destination(log, DebugLines::dropped);

        pane->openInTerminal();
        EXPECT_TRUE(alerts.warnings.isEmpty());
        EXPECT_TRUE(notice().isVisible());
        EXPECT_EQ(notice().text(),
                  description == missingText ? "terminal.failure.notInstalledChooseAnother"
                                             : description);
        putCursorOn(QStringLiteral("alpha"));
        pane->sendToClaudeCode();

        // The log also keeps what the launcher said, which the notice leaves out.
        const QString logged = description == missingText
            ? description
            : description + " (" + QString::fromUtf8(cannotStart.what()) + ")";
        EXPECT_EQ(
            log.messages(QStringLiteral("Terminal")),
            (QStringList {"Terminal error: " + logged, "Claude Code launch error: " + logged}));
        EXPECT_EQ(alerts.warnings, QStringList {description});
        EXPECT_TRUE(terminal.claudeCode.isEmpty());
    }
}

// Keys that used to do nothing visible say why, in the interface language.
struct NoticeCase : LabeledRow {
    AppLanguage language;
    const char *noApplication;
    const char *cannotStart;  // the file's application did not start
    const char *noTerminal;  // its application runs in a terminal, and there is none
    const char *danglingLink;
    const char *weztermMissing;
    const char *systemTerminalMissing;
};

class KeyNotices
    : public HandOffFailure
    , public testing::WithParamInterface<NoticeCase> { };

TEST_P(KeyNotices, ReturnAndTheTerminalKeySayWhyNothingOpened)
{
    language.setBundle(LanguageEnvironment::bundleForLanguage(GetParam().language));
    const auto expectNotice = [this](const char *text) {
        EXPECT_TRUE(notice().isVisible());
        EXPECT_EQ(notice().text(), QString::fromUtf8(text));
        notice().dismiss();
    };

    opener.failure = FileOpenFailure::noApplication();
    putCursorOn(QStringLiteral("a.txt"));
    press(Qt::Key_Return);
    EXPECT_EQ(opener.opened, QStringList {path("a.txt")});
    expectNotice(GetParam().noApplication);

    // Not "no application": the one there is did not start, and the
    // notice says why. A terminal application (vim) is there; what is
    // missing is the terminal.
    const auto cannotStart = [](const char *program, ProcessLaunchError::Case kind) {
        return FileOpenFailure::cannotStart(
            launchFailureText(ProcessLaunchError(QString::fromUtf8(program), kind)));
    };
    opener.failure = cannotStart("display-im6.q16", ProcessLaunchError::Case::programNotFound);
    putCursorOn(QStringLiteral("c.txt"));
    press(Qt::Key_Return);
    expectNotice(GetParam().cannotStart);
    opener.failure = cannotStart("Vim", ProcessLaunchError::Case::terminalNotFound);
    press(Qt::Key_Return);
    expectNotice(GetParam().noTerminal);

    opener.failure = FileOpenFailure::danglingLink();
    putCursorOn(QStringLiteral("b.md"));
    press(Qt::Key_Return);
    expectNotice(GetParam().danglingLink);

    // The name is the chosen terminal's.
    terminal.failure = TerminalServiceError::appNotFound(TerminalApp::wezterm);
    type('t');
    expectNotice(GetParam().weztermMissing);
    settings.setTerminalApp(TerminalApp::terminalApp);
    terminal.failure = TerminalServiceError::appNotFound(TerminalApp::terminalApp);
    type('t');
    expectNotice(GetParam().systemTerminalMissing);

    // A file that opens says nothing.
    opener.failure.reset();
    putCursorOn(QStringLiteral("c.txt"));
    press(Qt::Key_Return);
    EXPECT_FALSE(notice().isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Languages, KeyNotices,
    testing::Values(
        NoticeCase {"english", AppLanguage::en, "No application can open “a.txt”.",
                    "“display-im6.q16” couldn’t be started: The program doesn’t exist.",
                    "“Vim” couldn’t be started: There’s no terminal to run it in.",
                    "“b.md” points to an item that no longer exists.",
                    "WezTerm isn’t installed. Choose a terminal in Settings → Terminal.",
                    "Terminal isn’t installed. Choose a terminal in Settings → Terminal."},
        NoticeCase {
            "japanese", AppLanguage::ja, "「a.txt」を開けるアプリケーションがありません。",
            "「display-im6.q16」を起動できませんでした：プログラムが見つかりません。",
            "「Vim」を起動できませんでした：実行に使うターミナルがインストールされていません。",
            "「b.md」のリンク先の項目はもう存在しません。",
            "「WezTerm」はインストールされていません。設定の「ターミナル」で使うターミナルを"
            "選んでください。",
            "「ターミナル」はインストールされていません。設定の「ターミナル」で使うターミナ"
            "ルを選んでください。"}),
    rowName);

// A terminal that cannot start is told in one sentence of the interface
// language, its reason included: the system's own words ("execv: No such
// file or directory", in the process's language, after a half-width colon)
// never reach the notice or the alert.
struct LaunchFailureCase : LabeledRow {
    AppLanguage language;
    const char *says;  // %1: the program
};

class LaunchFailureText
    : public HandOffFailure
    , public testing::WithParamInterface<LaunchFailureCase> { };

TEST_P(LaunchFailureText, IsOneSentenceOfTheInterfaceLanguage)
{
    language.setBundle(LanguageEnvironment::bundleForLanguage(GetParam().language));
    const QString program = tree.path("bin/wezterm");
    try {
        makeProcessLauncher()->startDetached(program, {}, tree.root());
        FAIL() << "a missing program started";
    } catch (const ProcessLaunchError &error) {
        terminal.launchFailure = error;
    }
    const QString says = QString::fromUtf8(GetParam().says).arg(program);

    type('t');
    EXPECT_TRUE(notice().isVisible());
    EXPECT_EQ(notice().text(), says);
    putCursorOn(QStringLiteral("alpha"));
    pane->sendToClaudeCode();
    EXPECT_EQ(alerts.warnings, QStringList {says});
}

INSTANTIATE_TEST_SUITE_P(
    Languages, LaunchFailureText,
    testing::Values(LaunchFailureCase {"english", AppLanguage::en,
                                       "“%1” couldn’t be started: The program doesn’t exist."},
                    LaunchFailureCase {
                        "japanese", AppLanguage::ja,
                        "「%1」を起動できませんでした：プログラムが見つかりません。"}),
    rowName);

// The notice follows the interface language while it is up.
TEST_F(HandOffFailure, TheNoticeFollowsTheLanguage)
{
    language.setBundle(LanguageEnvironment::bundleForLanguage(AppLanguage::en));
    opener.failure = FileOpenFailure::noApplication();
    putCursorOn(QStringLiteral("a.txt"));
    press(Qt::Key_Return);
    ASSERT_EQ(notice().text(), "No application can open “a.txt”.");
    language.setBundle(LanguageEnvironment::bundleForLanguage(AppLanguage::ja));
    EXPECT_EQ(notice().text(), "「a.txt」を開けるアプリケーションがありません。");
}

}  // namespace
