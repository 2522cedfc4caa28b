/*
 * Tests the logging service: each LogLevel's raw value, tag and system-log severity, how a source
 * path shrinks to a location, and the full line written for each category. It also checks that
 * debug and verbose lines go out only with debug logging on. Each test sends output to a
 * RecordingSystemLog through a LogDestinationOverride. The override lasts for its scope and then
 * restores the previous destination, so entries can be compared exactly.
 */
#include "services/logging/Log.h"
#include "support/LabeledRow.h"
#include "support/RecordingSystemLog.h"

#include <gtest/gtest.h>

namespace {

// One level's raw value, the tag that starts its lines, and the system-log type it is written
// with.
struct LevelCase : LabeledRow {
    LogLevel level;
    int rawValue;
    QString tag;
    SystemLogType type;
};

class LogLevels : public testing::TestWithParam<LevelCase> { };

TEST_P(LogLevels, KeepRawValueTagAndSeverity)
{
    const LevelCase &c = GetParam();
    EXPECT_EQ(static_cast<int>(c.level), c.rawValue);
    EXPECT_EQ(logLevelFromRawValue(c.rawValue), c.level);
    EXPECT_EQ(logLevelTag(c.level), c.tag);

    RecordingSystemLog log;
    // This override must let verbose and debug lines through, since every level expects exactly
    // one entry.
    const LogDestinationOverride route(log);
    logMessage(LogCategory::ui, "m", c.level, "/src/views/X.cpp", "f", 1);
    ASSERT_EQ(log.entries().size(), 1);
    EXPECT_EQ(log.entries().front().type, c.type);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LogLevels,
    testing::Values(LevelCase {"verbose", LogLevel::verbose, 4,
                               QString::fromUtf8("⚙️ [VERBOSE]"), SystemLogType::info},
                    LevelCase {"debug", LogLevel::debug, 0, QString::fromUtf8("⚒️ [DEBUG]"),
                               SystemLogType::info},
                    LevelCase {"info", LogLevel::info, 1, QString::fromUtf8("🛈 [INFO]"),
                               SystemLogType::info},
                    LevelCase {"warnIsAnError", LogLevel::warn, 2,
                               QString::fromUtf8("✋🏻 [WARN]"), SystemLogType::error},
                    LevelCase {"error", LogLevel::error, 3, QString::fromUtf8("💀 [ERROR]"),
                               SystemLogType::error}),
    rowName);

TEST(LogLevel, ListsCasesInDeclarationOrderAndRejectsOtherRawValues)
{
    EXPECT_EQ(allLogLevels,
              (std::array {LogLevel::verbose, LogLevel::debug, LogLevel::info, LogLevel::warn,
                           LogLevel::error}));
    // Valid raw values are exactly 0 through 4; one past either end gives nullopt.
    EXPECT_EQ(logLevelFromRawValue(5), std::nullopt);
    EXPECT_EQ(logLevelFromRawValue(-1), std::nullopt);
}

struct LocationCase : LabeledRow {
    const char *file;
    QString expected;
};

class LogLocation : public testing::TestWithParam<LocationCase> { };

TEST_P(LogLocation, ReducesThePathToTheFileName)
{
    // The location is a tab, the file name without folders or extension, a dot, the function, a
    // colon and the line. For example, "/home/dev/src/state/Navigator.cpp" with "reload" and 42
    // gives "\tNavigator.reload:42".
    EXPECT_EQ(logLocation(GetParam().file, "reload", 42), GetParam().expected);
}

// The rows pin the edge cases: a repeated extension comes off entirely (Gen.cpp.cpp gives Gen),
// other dots stay (My.View), and blanks around the name are trimmed.
INSTANTIATE_TEST_SUITE_P(
    Paths, LogLocation,
    testing::Values(LocationCase {"directoriesDropped", "/home/dev/src/state/Navigator.cpp",
                                  "\tNavigator.reload:42"},
                    LocationCase {"bareName", "Navigator.cpp", "\tNavigator.reload:42"},
                    LocationCase {"header", "src/state/Navigator.h", "\tNavigator.reload:42"},
                    LocationCase {"everyExtensionRemoved", "a/Gen.cpp.cpp", "\tGen.reload:42"},
                    LocationCase {"otherDotsKept", "a/My.View.cpp", "\tMy.View.reload:42"},
                    LocationCase {"blanksTrimmed", "a/ Spaced .cpp", "\tSpaced.reload:42"}),
    rowName);

TEST(LogMessage, WritesTheTaggedLineUnderTheProgramSubsystemAndCategory)
{
    RecordingSystemLog log;
    const LogDestinationOverride route(log);
    // The message is copied as it stands, "%" included, after the tag, the location and ": ". The
    // category name comes from logCategoryName, and both lines share one subsystem.
    logMessage(LogCategory::terminal, "could not start 100% of wezterm", LogLevel::warn,
               "/build/src/views/browser/ContentView.cpp", "openInTerminal", 812);
    logMessage(LogCategory::fileSystem, "x", LogLevel::info, "F.cpp", "g", 0);

    const QList<SystemLogEntry> expected {
        {"com.quivane.Marrowlight", "Terminal", SystemLogType::error,
         QString::fromUtf8(
             "✋🏻 [WARN]\tContentView.openInTerminal:812: could not start 100% of wezterm")},
        {"com.quivane.Marrowlight", "FileSystem", SystemLogType::info,
         QString::fromUtf8("🛈 [INFO]\tF.g:0: x")},
    };
    EXPECT_EQ(log.entries(), expected);
}

TEST(LogMessage, MacroPassesTheCallersPosition)
{
    RecordingSystemLog log;
    const LogDestinationOverride route(log);
    // ML_LOG must record the line of its own expansion, so the expected number is taken one line
    // before it. The function shows as TestBody because that is the gtest method the macro runs
    // in.
    const unsigned line = __LINE__ + 1;
    ML_LOG(LogCategory::persistence, "saved", LogLevel::debug);
    ASSERT_EQ(log.entries().size(), 1);
    EXPECT_EQ(log.entries().front().text,
              QString::fromUtf8("⚒️ [DEBUG]\tLogTest.TestBody:%1: saved").arg(line));
}

TEST(LogCategory, NamesEachCategory)
{
    const std::pair<LogCategory, QString> table[] {
        {LogCategory::application, "Application"}, {LogCategory::ui, "UI"},
        {LogCategory::navigator, "Navigator"},     {LogCategory::fileSystem, "FileSystem"},
        {LogCategory::terminal, "Terminal"},       {LogCategory::persistence, "Persistence"},
        {LogCategory::search, "Search"},           {LogCategory::index, "Index"},
    };
    for (const auto &[category, name] : table)
        EXPECT_EQ(logCategoryName(category), name);
}

TEST(LogMessage, FileSearchLinesShareTheProgramSubsystem)
{
    RecordingSystemLog log;
    const LogDestinationOverride route(log);
    logMessage(LogCategory::search, "search q=\"a\" hits=1", LogLevel::debug, "S.cpp", "f", 1);
    logMessage(LogCategory::index, "crawl done", LogLevel::info, "I.cpp", "g", 2);
    const QList<SystemLogEntry> expected {
        {"com.quivane.Marrowlight", "Search", SystemLogType::info,
         QString::fromUtf8("⚒️ [DEBUG]\tS.f:1: search q=\"a\" hits=1")},
        {"com.quivane.Marrowlight", "Index", SystemLogType::info,
         QString::fromUtf8("🛈 [INFO]\tI.g:2: crawl done")},
    };
    EXPECT_EQ(log.entries(), expected);
}

// Debug lines may hold what the user typed; the system log keeps them on
// disk, so they go out only with debug logging on.
TEST(LogMessage, DebugAndVerboseLinesNeedDebugLogging)
{
    RecordingSystemLog log;
    {
        // Scoped so this override ends before the second one is installed on the same log.
        const LogDestinationOverride route(log, DebugLines::dropped);
        EXPECT_EQ(logDebugLines(), DebugLines::dropped);
        for (LogLevel level : allLogLevels)
            logMessage(LogCategory::search, "q", level, "S.cpp", "f", 1);
    }
    QList<SystemLogType> types;
    for (const SystemLogEntry &entry : log.entries())
        types.append(entry.type);
    // With debug lines dropped, only the info, warn and error calls remain: three entries.
    EXPECT_EQ(types,
              (QList<SystemLogType> {SystemLogType::info, SystemLogType::error,
                                     SystemLogType::error}));  // info, warn, error

    const LogDestinationOverride route(log, DebugLines::written);
    EXPECT_EQ(logDebugLines(), DebugLines::written);
    logMessage(LogCategory::search, "q", LogLevel::verbose, "S.cpp", "f", 1);
    logMessage(LogCategory::search, "q", LogLevel::debug, "S.cpp", "f", 1);
    // The three earlier entries plus the verbose and debug lines now written make five.
    EXPECT_EQ(log.entries().size(), 5);
}

TEST(LogMessage, DebugLoggingIsOnForAnyEnvironmentValueButEmptyAndZero)
{
    // Only the empty string and "0" turn debug logging off; any other value, even "yes", turns it
    // on.
    EXPECT_EQ(debugLinesForEnvironmentValue(""), DebugLines::dropped);
    EXPECT_EQ(debugLinesForEnvironmentValue("0"), DebugLines::dropped);
    EXPECT_EQ(debugLinesForEnvironmentValue("1"), DebugLines::written);
    EXPECT_EQ(debugLinesForEnvironmentValue("yes"), DebugLines::written);
}

TEST(LogDestinationOverride, RestoresThePreviousDestination)
{
    RecordingSystemLog outer;
    const LogDestinationOverride routeOuter(outer);
    {
        RecordingSystemLog inner;
        const LogDestinationOverride routeInner(inner);
        // The innermost override wins while it lives, and ending it hands back the outer one.
        EXPECT_EQ(&logDestination(), &inner);
    }
    EXPECT_EQ(&logDestination(), &outer);
}

}  // namespace
