#include "PaneFixture.h"

#include "services/logging/Log.h"
#include "support/RecordingSystemLog.h"

namespace {

class HandOffFailure : public PaneTest {
protected:
    void SetUp() override
    {
        PaneTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(showPane());
    }
};

// The terminal's failure only reaches the log; the hand-off's also reaches
// the user, in the words the error has for them.
TEST_F(HandOffFailure, TheTerminalIsLoggedTheHandOffAlsoShown)
{
    const ProcessLaunchError cannotStart(QStringLiteral("/usr/bin/wezterm"),
                                         QStringLiteral("No such file"));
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
        RecordingSystemLog log;
        const LogDestinationOverride destination(log, DebugLines::dropped);

        pane->openInTerminal();
        EXPECT_TRUE(alerts.warnings.isEmpty());
        putCursorOn(QStringLiteral("alpha"));
        pane->sendToClaudeCode();

        EXPECT_EQ(log.messages(QStringLiteral("Terminal")),
                  (QStringList {"Terminal error: " + description,
                                "Claude Code launch error: " + description}));
        EXPECT_EQ(alerts.warnings, QStringList {description});
        EXPECT_TRUE(terminal.claudeCode.isEmpty());
    }
}

}  // namespace
