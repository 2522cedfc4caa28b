/*
 * Checks execArguments, which turns a desktop-entry Exec line and one file path into an argument
 * list. kPath holds a blank, a single quote and "$(x)", so splitting or quoting it again would
 * show. Every expected list carries it as one whole argument. nullopt is expected where the line
 * must not be run: an unclosed quote, an empty line, a line of dropped codes only, or a line whose
 * program would be the file itself.
 */
#include "platform/desktop/ExecCommandLine.h"
#include "support/LabeledRow.h"

#include <QUrl>

#include <gtest/gtest.h>

namespace {

// A name a shell would take apart in every way it could.
const QString kPath = QStringLiteral("/tmp/x/a b'$(x).txt");
// %u gives the file's url fully percent-encoded, so the blank and the quote appear as escapes.
const QString kUrl = QUrl::fromLocalFile(kPath).toString(QUrl::FullyEncoded);

// expected is nullopt where the Exec line must be refused.
struct ExecCase : LabeledRow {
    QString exec;
    std::optional<QStringList> expected;
};

class ExecArguments : public testing::TestWithParam<ExecCase> { };

TEST_P(ExecArguments, GiveTheFileAsOneArgument)
{
    EXPECT_EQ(execArguments(GetParam().exec, kPath), GetParam().expected);
}

// %i, %c and %k vanish without leaving an argument. A line with no file code, or with its only
// code inside quotes, gets the path appended as a last argument. "%%" gives one literal percent
// sign.
INSTANTIATE_TEST_SUITE_P(
    Rules, ExecArguments,
    testing::Values(
        ExecCase {{"pathCode"}, "gedit %f", QStringList {"gedit", kPath}},
        ExecCase {{"listCodeTakesTheOneFile"},
                  "gedit --new-window %F",
                  QStringList {"gedit", "--new-window", kPath}},
        ExecCase {{"urlCode"}, "firefox %u", QStringList {"firefox", kUrl}},
        ExecCase {{"noCodeAppendsThePath"}, "mousepad", QStringList {"mousepad", kPath}},
        ExecCase {{"iconCaptionAndLocationVanish"}, "app %i %c %k %f", QStringList {"app", kPath}},
        ExecCase {{"codeInsideAWord"}, "app --file=%f", QStringList {"app", "--file=" + kPath}},
        ExecCase {{"quotedProgramKeepsItsBlank"},
                  "\"/opt/My App/run\" %f",
                  QStringList {"/opt/My App/run", kPath}},
        // A code inside quotes would put the name into a shell's command line.
        ExecCase {{"codeInQuotesIsNotExpanded"},
                  "sh -c \"echo \\\"\\$HOME\\\" %f\"",
                  QStringList {"sh", "-c", "echo \"$HOME\" %f", kPath}},
        ExecCase {{"doublePercentIsOne"}, "printf 100%% %f", QStringList {"printf", "100%", kPath}},
        ExecCase {{"emptyQuotesAreAnArgument"}, "app \"\" %f", QStringList {"app", "", kPath}},
        ExecCase {{"backslashOutsideQuotes"}, "app a\\ b %f", QStringList {"app", "a b", kPath}},
        ExecCase {{"extraBlanks"}, "  app\t\t%f  ", QStringList {"app", kPath}},
        ExecCase {{"unclosedQuote"}, "app \"a %f", std::nullopt},
        ExecCase {{"empty"}, "", std::nullopt},
        ExecCase {{"onlyDroppedCodes"}, "%i %k", std::nullopt},
        // Exec=%f would run the file itself.
        ExecCase {{"programFromTheFile"}, "%f --x", std::nullopt}),
    rowName);

}  // namespace
