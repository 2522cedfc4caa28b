/*
 * Tests AppSettingsStore against a fake persistence service and a manual scheduler. Each setter
 * changes the settings, emits settingsChanged once per real change and schedules a save of
 * app-settings.json 500 ms after the last edit. Values assigned through setSettings notify on
 * change but never save. saveNow writes at once and drops the pending save, and a failed save
 * keeps the value in memory and logs one entry. Time moves only when the test calls
 * scheduler.advance, so save timing is exact.
 */
#include "services/stores/AppSettingsStore.h"
#include "services/logging/Log.h"
#include "support/FakePersistenceService.h"
#include "support/LabeledRow.h"
#include "support/ManualScheduler.h"
#include "support/RecordingSystemLog.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

class AppSettingsStoreTest : public testing::Test {
protected:
    AppSettingsStoreTest()
    {
        // Counts every emission, so each case can check how many of its steps really changed the
        // settings.
        QObject::connect(&store, &AppSettingsStore::settingsChanged, [this] { ++notifications; });
    }

    FakePersistenceService service;
    ManualScheduler scheduler;
    AppSettingsStore store {service, scheduler};
    int notifications = 0;
};

struct OperationCase : LabeledRow {
    std::function<void(AppSettingsStore &)> operation;
    std::function<void(AppSettings &)> expectedChange;  // applied to the defaults
    int notifications;  // one per step that really changed the value
};

class StoreOperation
    : public AppSettingsStoreTest
    , public testing::WithParamInterface<OperationCase> { };

TEST_P(StoreOperation, ChangesItsFieldsNotifiesOnceAndSavesHalfASecondLater)
{
    const OperationCase &c = GetParam();
    AppSettings expected;
    // Builds the expected state by applying the case's change to default settings, so each case
    // states only the difference.
    c.expectedChange(expected);

    c.operation(store);
    EXPECT_EQ(store.settings(), expected);
    EXPECT_EQ(notifications, c.notifications);
    // Even cases with zero notifications expect one save here. Nothing is written at 499 ms, and
    // the next 1 ms reaches the 500 ms delay.
    scheduler.advance(499ms);
    EXPECT_TRUE(service.saves.isEmpty());
    scheduler.advance(1ms);
    EXPECT_EQ(service.saves, QStringList {"app-settings.json"});
    EXPECT_EQ(service.appSettings, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Operations, StoreOperation,
    testing::Values(
        OperationCase {"palette",
                       [](auto &s) {
                           s.setTagPalette({{"x", "X", "#000000"}});
                       },
                       [](auto &e) {
                           e.tagPalette = {{"x", "X", "#000000"}};
                       },
                       1},
        OperationCase {"glyph", [](auto &s) { s.setMarkGlyph("ab"); },
                       [](auto &e) { e.setMarkGlyph("a"); }, 1},
        OperationCase {"glyphOfBlanks", [](auto &s) { s.setMarkGlyph("  "); }, [](auto &) {}, 0},
        OperationCase {"colour", [](auto &s) { s.setMarkColorHex(QString("#E74C3C")); },
                       [](auto &e) { e.markColorHex = "#E74C3C"; }, 1},
        OperationCase {"terminal", [](auto &s) { s.setTerminalApp(TerminalApp::warp); },
                       [](auto &e) { e.terminalApp = TerminalApp::warp; }, 1},
        OperationCase {"openModeWithAnyTerminal",
                       [](auto &s) {
                           // With warp the new-tab mode is kept: two real changes give two
                           // notifications.
                           s.setTerminalApp(TerminalApp::warp);
                           s.setTerminalOpenMode(TerminalOpenMode::newTab);
                       },
                       [](auto &e) {
                           e.terminalApp = TerminalApp::warp;
                           e.terminalOpenMode = TerminalOpenMode::newTab;
                       },
                       2},
        OperationCase {"otherTerminalForcesNewWindow",
                       [](auto &s) {
                           // After switching to iterm2 the open mode is back at its default, so
                           // the expectation changes only the app. Both steps still notify.
                           s.setTerminalOpenMode(TerminalOpenMode::newTab);
                           s.setTerminalApp(TerminalApp::iterm2);
                       },
                       [](auto &e) { e.terminalApp = TerminalApp::iterm2; }, 2},
        OperationCase {"wezTermKeepsNewTab",
                       [](auto &s) {
                           // Only the mode appears in the expectation and only one notification is
                           // counted, so choosing wezterm leaves the app equal to the default.
                           s.setTerminalOpenMode(TerminalOpenMode::newTab);
                           s.setTerminalApp(TerminalApp::wezterm);
                       },
                       [](auto &e) { e.terminalOpenMode = TerminalOpenMode::newTab; }, 1},
        OperationCase {"language", [](auto &s) { s.setLanguage(AppLanguage::ja); },
                       [](auto &e) { e.language = AppLanguage::ja; }, 1},
        OperationCase {"exclusions", [](auto &s) { s.setNoiseExclusions({}); },
                       [](auto &e) { e.noiseExclusions = {}; }, 1},
        OperationCase {"keyUsedElsewhereIsStored",
                       [](auto &s) { s.setKeyBinding("u", KeyBinding::Command::goBack); },
                       [](auto &e) {
                           // The override is stored under the command's name with the new key.
                           e.keyBindings = {{"goBack", "u"}};
                       },
                       1},
        OperationCase {"defaultKeyWithoutOverride",
                       [](auto &s) {
                           // Binding a command to its own default key with no override present
                           // changes nothing and emits no notification.
                           s.setKeyBinding(KeyBinding::defaultKey(KeyBinding::Command::goBack),
                                           KeyBinding::Command::goBack);
                       },
                       [](auto &) {}, 0},
        OperationCase {"defaultKeyRemovesOverride",
                       [](auto &s) {
                           // Setting an override and then the default key removes the override
                           // again. Both steps notify, and the result equals the defaults.
                           s.setKeyBinding("u", KeyBinding::Command::goBack);
                           s.setKeyBinding(KeyBinding::defaultKey(KeyBinding::Command::goBack),
                                           KeyBinding::Command::goBack);
                       },
                       [](auto &) {}, 2},
        OperationCase {"fixedKeyCommandIsNotStored",
                       [](auto &s) { s.setKeyBinding("x", KeyBinding::Command::openSelection); },
                       [](auto &) {}, 0},
        OperationCase {"resetKeys",
                       [](auto &s) {
                           // resetKeyBindings clears the override just set, counting as a second
                           // change.
                           s.setKeyBinding("u", KeyBinding::Command::goBack);
                           s.resetKeyBindings();
                       },
                       [](auto &) {}, 2},
        OperationCase {"prompt", [](auto &s) { s.setHasShownFullDiskAccessPrompt(true); },
                       [](auto &e) { e.hasShownFullDiskAccessPrompt = true; }, 1},
        OperationCase {"resetMark",
                       [](auto &s) {
                           // Three changes each notify, and resetMark brings both glyph and colour
                           // back to their defaults.
                           s.setMarkGlyph("●");
                           s.setMarkColorHex(QString("#000000"));
                           s.resetMark();
                       },
                       [](auto &) {}, 3}),
    rowName);

TEST_F(AppSettingsStoreTest, ALeadingBlankGlyphTurnsIntoTheCheckMarkAtTheNextOperation)
{
    // Only the first character is kept, here a blank. It stays a blank until another operation
    // runs, which turns it into the check mark.
    store.setMarkGlyph(" ab");
    EXPECT_EQ(store.settings().markGlyph(), QString(" "));
    store.setLanguage(std::nullopt);
    EXPECT_EQ(store.settings().markGlyph(), QString("✓"));
}

TEST_F(AppSettingsStoreTest, ABurstOfEditsWritesOnceWithTheLastState)
{
    // Ten edits 40 ms apart, at 0 through 360 ms, each restart the wait. The loop ends at 400 ms,
    // and 459 ms more reaches 859 ms, one short of 500 ms after the last edit.
    for (int i = 0; i < 10; ++i) {
        store.setMarkGlyph(QString::number(i));
        scheduler.advance(40ms);
    }
    scheduler.advance(459ms);
    EXPECT_TRUE(service.saves.isEmpty());
    scheduler.advance(1ms);
    EXPECT_EQ(service.saves, QStringList {"app-settings.json"});
    EXPECT_EQ(service.appSettings->markGlyph(), QString("9"));
}

TEST_F(AppSettingsStoreTest, ASaveWritesTheValueOfItsOwnMoment)
{
    // The pending save writes "a", the value at the edit, even though setSettings later put "z" in
    // the store.
    store.setMarkGlyph("a");
    AppSettings loaded;
    loaded.setMarkGlyph("z");
    store.setSettings(loaded);  // from outside: not saved
    scheduler.advance(1s);
    EXPECT_EQ(service.appSettings->markGlyph(), QString("a"));
    EXPECT_EQ(service.saves.size(), 1);
}

TEST_F(AppSettingsStoreTest, AssigningFromOutsideNotifiesOnlyOnChangeAndNeverSaves)
{
    // Assigning defaults over defaults is no change, so nothing is emitted.
    store.setSettings(AppSettings());
    EXPECT_EQ(notifications, 0);
    AppSettings other;
    other.hasShownFullDiskAccessPrompt = true;
    store.setSettings(other);
    EXPECT_EQ(notifications, 1);
    scheduler.advance(1s);
    EXPECT_TRUE(service.saves.isEmpty());
}

TEST_F(AppSettingsStoreTest, AFailedWriteKeepsTheValueAndIsLogged)
{
    RecordingSystemLog log;
    // Routes log output into the recording log for this scope.
    const LogDestinationOverride route(log);
    service.failSaves = true;
    store.setLanguage(AppLanguage::en);
    scheduler.advance(1s);
    // The failed save leaves the new language in memory, and exactly one log entry carries the
    // failure text.
    EXPECT_EQ(store.settings().language, AppLanguage::en);
    ASSERT_EQ(log.entries().size(), 1);
    EXPECT_TRUE(log.entries().first().text.contains("No space left"));
}

TEST_F(AppSettingsStoreTest, SaveNowCancelsThePendingSaveAndWritesAtOnce)
{
    store.setLanguage(AppLanguage::en);
    // saveNow writes synchronously. The later advance shows the scheduled save was dropped rather
    // than run a second time.
    store.saveNow();
    EXPECT_EQ(service.saves, QStringList {"app-settings.json"});
    scheduler.advance(1s);
    EXPECT_EQ(service.saves.size(), 1);
}

}  // namespace
