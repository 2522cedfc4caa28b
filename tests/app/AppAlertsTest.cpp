// The language and privacy alerts: what a language choice writes and
// whether it offers a restart, and how each privacy prompt's answer goes
// back to the coordinator.

#include "app/AppAlerts.h"
#include "app/QuestionPresenter.h"
#include "services/language/LanguageEnvironment.h"
#include "services/stores/AppSettingsStore.h"
#include "support/FakePersistenceService.h"
#include "support/LabeledRow.h"
#include "support/ManualScheduler.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using Presentation = FullDiskAccessCoordinator::Presentation;

// Answers questions from a script instead of showing them, and keeps every question so tests can
// check titles, messages and buttons.
class ScriptedQuestions final : public QuestionPresenter {
public:
    QList<AlertQuestion> asked;
    QList<int> answers;  // taken in order; -1 (closed) once they run out

    int ask(const AlertQuestion &question) override
    {
        asked << question;
        return answers.isEmpty() ? -1 : answers.takeFirst();
    }
};

// Members are built in declaration order. The store comes after its files and scheduler, the
// coordinator after the flags its lambdas read, and the alerts after everything they use.
class AppAlertsFixture {
protected:
    FakePersistenceService files;
    ManualScheduler scheduler;
    AppSettingsStore settings {files, scheduler};
    LanguageEnvironment language {LanguageEnvironment::bundleForLanguage(AppLanguage::en)};
    QTemporaryDir folder;
    QSettings defaults {folder.filePath("defaults.ini"), QSettings::IniFormat};
    QStringList preferred;
    ScriptedQuestions questions;
    int relaunches = 0;
    int urlsOpened = 0;
    bool relaunchWorks = false;
    bool readable = false;
    // The coordinator's hooks read fixture fields: the probe returns `readable`, opening a URL
    // counts the call and fails, and a relaunch returns relaunchWorks.
    FullDiskAccessCoordinator coordinator {settings,
                                           {[this] { return readable; },
                                            [this](const QUrl &) { return ++urlsOpened, false; },
                                            [this] { return relaunchWorks; },
                                            {QUrl("settings:privacy")}}};
    // The alerts keep "AppleLanguages" in a throwaway ini file, read the system's list from
    // `preferred`, and count relaunches.
    AppAlerts alerts {language,
                      settings,
                      coordinator,
                      questions,
                      {defaults, [this] { return preferred; }, [this] { ++relaunches; }}};

    // Lets every alert already asked for come up.
    static void settle()
    {
        // A zero-delay timer fires only after events already queued, so waiting for it lets every
        // alert posted so far be asked; the wait gives up after 5 s.
        bool done = false;
        QTimer::singleShot(0, [&done] { done = true; });
        ASSERT_TRUE(QTest::qWaitFor([&done] { return done; }, 5000));
    }
};

QString english(const char *key)
{
    // A fresh English bundle per call, to compare against the text the alerts used.
    return LanguageEnvironment::bundleForLanguage(AppLanguage::en).text(QString::fromLatin1(key));
}

struct LanguageCase : LabeledRow {
    // nullopt means following the system's language.
    std::optional<AppLanguage> choice;
    QStringList stored;  // "AppleLanguages" before; empty: absent
    QStringList preferred;
    QStringList written;  // empty: removed
    bool offersRestart;
};

class LanguageChoice
    : public AppAlertsFixture
    , public testing::TestWithParam<LanguageCase> { };

TEST_P(LanguageChoice, WritesTheChoiceAndOffersARestartOnlyWhenTheLanguageChanges)
{
    const LanguageCase &row = GetParam();
    if (!row.stored.isEmpty())
        defaults.setValue("AppleLanguages", row.stored);
    preferred = row.preferred;
    // The value is written at once but the restart offer comes later, hence the settle before
    // counting questions.
    alerts.applyLanguage(row.choice);
    EXPECT_EQ(defaults.value("AppleLanguages").toStringList(), row.written);
    settle();
    EXPECT_EQ(questions.asked.size(), row.offersRestart ? 1 : 0);
    // The shown bundle follows the choice, including nullopt.
    EXPECT_EQ(language.bundle(), LanguageEnvironment::bundleForLanguage(row.choice));
}

// Row three clears the key, and the system's fr-FR reads as English like the stored en-GB, so no
// restart is offered. Row four compares the stored fr-FR unmapped against en, finds a change, and
// offers one.
INSTANTIATE_TEST_SUITE_P(
    Cases, LanguageChoice,
    testing::Values(
        LanguageCase {{"englishOverJapanese"}, AppLanguage::en, {"ja-JP"}, {}, {"en"}, true},
        LanguageCase {{"japaneseAgain"}, AppLanguage::ja, {"ja"}, {}, {"ja"}, false},
        LanguageCase {
            {"systemFrenchReadsAsEnglish"}, std::nullopt, {"en-GB"}, {"fr-FR"}, {}, false},
        LanguageCase {
            {"oldFrenchIsComparedAsItStands"}, AppLanguage::en, {"fr-FR"}, {}, {"en"}, true},
        LanguageCase {{"nothingStoredNothingPreferred"}, std::nullopt, {}, {}, {}, false}),
    rowName);

TEST_F(LanguageChoice, TheRestartAlertSpeaksTheNewLanguageAndItsFirstButtonRelaunches)
{
    defaults.setValue("AppleLanguages", QStringList {"ja-JP"});
    // The alert here comes from the settings store changing language, not from applyLanguage: ja,
    // then en.
    settings.setLanguage(AppLanguage::ja);
    settings.setLanguage(AppLanguage::en);
    // Answer 0 picks the first button, which should relaunch.
    questions.answers = {0};
    settle();
    ASSERT_EQ(questions.asked.size(), 1);
    EXPECT_EQ(questions.asked.first().title, english("settings.language.restartTitle"));
    EXPECT_EQ(questions.asked.first().buttons.first(), english("settings.language.restartConfirm"));
    EXPECT_EQ(relaunches, 1);
}

class PrivacyAlerts
    : public AppAlertsFixture
    , public testing::Test { };

TEST_F(PrivacyAlerts, ClosingTheOnboardingPromptClearsIt)
{
    // With no scripted answers the prompt comes back as -1, meaning closed.
    coordinator.setPending(Presentation::onboarding);
    settle();
    ASSERT_EQ(questions.asked.size(), 1);
    EXPECT_EQ(questions.asked.first().title, english("fda.prompt.title"));
    EXPECT_EQ(coordinator.pending(), Presentation::none);
    EXPECT_EQ(urlsOpened, 0);
}

struct ExplanationCase : LabeledRow {
    bool readable;
    const char *title;
    const char *message;
};

class TheExplanation
    : public AppAlertsFixture
    , public testing::TestWithParam<ExplanationCase> { };

// There is no settings page to open: the explanation's one button
// acknowledges it, opens nothing, and what it says fits what the probe found.
// Mending the permissions afterwards offers the restart.
TEST_P(TheExplanation, FitsTheProbeAndOffersNoSettingsPage)
{
    readable = GetParam().readable;
    // The probe runs before the prompt, so the explanation is worded for what it found.
    coordinator.probeNow();
    questions.answers = {0};
    coordinator.setPending(Presentation::onboarding);
    settle();
    // The second settle lets work posted during the first one run too.
    settle();
    ASSERT_EQ(questions.asked.size(), 1);
    EXPECT_EQ(questions.asked.first().title, english(GetParam().title));
    EXPECT_EQ(questions.asked.first().message, english(GetParam().message));
    EXPECT_EQ(questions.asked.first().buttons, QStringList {english("common.ok")});
    EXPECT_EQ(urlsOpened, 0);
    EXPECT_EQ(coordinator.pending(), Presentation::none);
    // The phase keeps what the probe found.
    EXPECT_EQ(coordinator.phase(),
              FullDiskAccessCoordinator::Phase::awaitingGrant(GetParam().readable));

    readable = true;
    // After the fix, a restart is offered only if the first probe had found files unreadable.
    coordinator.recheck();
    EXPECT_EQ(coordinator.pending(),
              GetParam().readable ? Presentation::none : Presentation::restart);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TheExplanation,
    testing::Values(
        ExplanationCase {{"unreadable"}, false, "fda.prompt.title", "fda.prompt.message"},
        ExplanationCase {
            {"readable"}, true, "fda.prompt.readableTitle", "fda.prompt.readableMessage"}),
    rowName);

TEST_F(PrivacyAlerts, AFailedRelaunchShowsTheManualRestartAlert)
{
    // relaunchWorks stays false, so confirming fails to relaunch and a second alert asks for a
    // manual restart; both are answered with 0.
    questions.answers = {0, 0};
    coordinator.setPending(Presentation::restart);
    ASSERT_TRUE(QTest::qWaitFor([&] { return questions.asked.size() == 2; }, 5000));
    EXPECT_EQ(questions.asked.at(1).message, english("fda.restart.manual"));
    EXPECT_EQ(coordinator.pending(), Presentation::none);
}

TEST_F(PrivacyAlerts, DecliningTheRestartClearsItWithoutRelaunching)
{
    relaunchWorks = true;
    // Answer 1 declines even though a relaunch would work.
    questions.answers = {1};
    coordinator.setPending(Presentation::restart);
    settle();
    EXPECT_EQ(questions.asked.size(), 1);
    EXPECT_EQ(coordinator.pending(), Presentation::none);
}

TEST_F(PrivacyAlerts, APromptReplacedBeforeItCameUpIsNotShown)
{
    coordinator.setPending(Presentation::onboarding);
    // Clearing the prompt before the event loop runs keeps it from ever being asked.
    coordinator.setPending(Presentation::none);
    settle();
    EXPECT_TRUE(questions.asked.isEmpty());
}

}  // namespace
