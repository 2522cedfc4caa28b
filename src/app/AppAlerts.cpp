/*
 * Turns changes of the settings store's language and of the privacy coordinator's pending prompt
 * into alerts. m_languageChoice holds the last language seen, so a settings change that touches
 * other fields is ignored. applyLanguage swaps the text bundle at once, writes or clears the
 * languages user default, and defers the restart offer when the language code changes. Privacy
 * prompts are also deferred by one turn and dropped if the pending value changed meanwhile. Every
 * alert goes through askAccepted, which looks its texts up in the bundle in effect when shown.
 */
#include "app/AppAlerts.h"

#include "app/QuestionPresenter.h"
#include "services/language/LanguageEnvironment.h"
#include "services/language/ProcessLanguage.h"
#include "services/stores/AppSettingsStore.h"

#include <QLocale>
#include <QSettings>
#include <QTimer>

namespace {

using Presentation = FullDiskAccessCoordinator::Presentation;

// The user-default key read and written for the interface language, computed once.
const QString kLanguagesDefault = ProcessLanguage::preferredLanguagesKey();

}  // namespace

AppAlerts::AppAlerts(LanguageEnvironment &language, AppSettingsStore &settings,
                     FullDiskAccessCoordinator &fullDiskAccess, QuestionPresenter &presenter,
                     Environment environment, QObject *parent)
    : QObject(parent)
    , m_language(language)
    , m_settings(settings)
    , m_fullDiskAccess(fullDiskAccess)
    , m_presenter(presenter)
    , m_environment(std::move(environment))
    , m_languageChoice(settings.settings().language)
{
    // m_languageChoice starts as the stored choice, so only a different language reaches
    // applyLanguage.
    connect(&m_settings, &AppSettingsStore::settingsChanged, this,
            [this](const AppSettings &changed) {
                if (changed.language == m_languageChoice)
                    return;
                m_languageChoice = changed.language;
                applyLanguage(changed.language);
            });
    connect(&m_fullDiskAccess, &FullDiskAccessCoordinator::pendingChanged, this, [this] {
        // The pending value is taken now and compared on the deferred turn; if it changed, the
        // newer change's own signal shows its alert.
        const Presentation pending = m_fullDiskAccess.pending();
        QTimer::singleShot(0, this, [this, pending] {
            // A later change brings its own alert.
            if (m_fullDiskAccess.pending() == pending)
                presentFullDiskAccessAlert(pending);
        });
    });
}

void AppAlerts::applyLanguage(std::optional<AppLanguage> choice)
{
    m_language.setBundle(LanguageEnvironment::bundleForLanguage(choice, QLocale::system()));

    // The language in effect before: the first stored default, else the system's first preferred,
    // else "en" (stored empty and preferred empty).
    const QStringList preferredList = m_environment.preferredLanguages();
    const QString preferred
        = preferredList.isEmpty() ? QStringLiteral("en") : preferredList.first();
    const QStringList stored = m_environment.userDefaults.value(kLanguagesDefault).toStringList();
    const QString current = stored.isEmpty() ? preferred : stored.first();

    QString newCode;
    // An explicit choice is stored as the only entry, e.g. its raw code alone in the list.
    if (choice) {
        newCode = rawValue(*choice);
        m_environment.userDefaults.setValue(kLanguagesDefault, QStringList {newCode});
    } else {
        // Following the system clears the default; the new code is the preferred language's code,
        // or "en" when that code is not supported.
        m_environment.userDefaults.remove(kLanguagesDefault);
        newCode = ProcessLanguage::codeOf(preferred);
        if (!supportedLanguageCodes().contains(newCode))
            newCode = QStringLiteral("en");
    }
    // The old code is compared as it stands: "fr" differs from "en"; the C
    // and POSIX locales are English.
    if (ProcessLanguage::codeOf(current) != newCode)
        QTimer::singleShot(0, this, [this] { presentLanguageRestartAlert(); });
}

void AppAlerts::presentLanguageRestartAlert()
{
    // The first button is the restart, so acceptance means restart now.
    const bool restart = askAccepted({QT_TRID_NOOP("settings.language.restartTitle"),
                                      QT_TRID_NOOP("settings.language.restartMessage"),
                                      QT_TRID_NOOP("settings.language.restartConfirm"),
                                      QT_TRID_NOOP("settings.language.restartLater")});
    // Without a relaunch function, accepting does nothing.
    if (restart && m_environment.relaunch)
        m_environment.relaunch();
}

void AppAlerts::presentFullDiskAccessAlert(Presentation pending)
{
    // Clears the prompt only while one is still pending.
    const auto dismiss = [this] {
        if (m_fullDiskAccess.pending() != Presentation::none)
            m_fullDiskAccess.setPending(Presentation::none);
    };
    switch (pending) {
    // Reached when the pending value has been cleared, for instance by dismiss.
    case Presentation::none:
        return;
    case Presentation::onboarding:
        // There is no settings page to send the user to: the explanation says
        // what to check, and fits what the probe found (the privacy settings
        // bring it back whether or not the folders can be read).
        if (m_fullDiskAccess.isGranted())
            askAccepted({QT_TRID_NOOP("fda.prompt.readableTitle"),
                         QT_TRID_NOOP("fda.prompt.readableMessage"), QT_TRID_NOOP("common.ok")});
        else
            askAccepted({QT_TRID_NOOP("fda.prompt.title"), QT_TRID_NOOP("fda.prompt.message"),
                         QT_TRID_NOOP("common.ok")});
        // Once the user has mended the permissions, coming back to the
        // program offers the restart.
        m_fullDiskAccess.awaitGrant();
        return;
    // Relaunching leaves the prompt for the relaunch to settle; declining clears it.
    case Presentation::restart:
        if (askAccepted({QT_TRID_NOOP("fda.restart.title"), QT_TRID_NOOP("fda.restart.message"),
                         QT_TRID_NOOP("fda.restart.confirm"), QT_TRID_NOOP("fda.restart.later")}))
            m_fullDiskAccess.relaunchNow();
        else
            dismiss();
        return;
    case Presentation::settingsUnavailable:
        askAccepted({QT_TRID_NOOP("fda.settingsUnavailable.title"),
                     QT_TRID_NOOP("fda.settingsUnavailable.message"), QT_TRID_NOOP("common.ok")});
        dismiss();
        return;
    case Presentation::relaunchFailed:
        askAccepted({QT_TRID_NOOP("fda.restart.title"), QT_TRID_NOOP("fda.restart.manual"),
                     QT_TRID_NOOP("common.ok")});
        dismiss();
        return;
    }
}

// Returns true only for the first button (index 0); the second button or any other answer counts
// as refused.
bool AppAlerts::askAccepted(const AlertKeys &keys)
{
    const auto text = [this](const char *key) { return m_language.text(QString::fromLatin1(key)); };
    // Texts are fetched here rather than at scheduling time, so an alert speaks the bundle in
    // effect when it appears.
    AlertQuestion question {text(keys.title), text(keys.message), {text(keys.first)}};
    if (keys.second)
        question.buttons << text(keys.second);
    return m_presenter.ask(question) == 0;
}
