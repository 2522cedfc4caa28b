#pragma once

#include "model/settings/AppLanguage.h"
#include "services/desktop/FullDiskAccessCoordinator.h"

#include <QObject>

#include <functional>
#include <optional>

class AppSettingsStore;
class LanguageEnvironment;
class QSettings;
class QuestionPresenter;

// Turns two changes into alerts once the start-up has run:
//
// - a new interface language switches the texts at once, is recorded in the
//   user default "AppleLanguages" and, when the language in effect changes,
//   offers to restart the program in it;
// - the privacy coordinator's pending prompt (onboarding, restart, settings
//   unavailable, relaunch failed) shows its alert and hands the answer back
//   to the coordinator.
//
// Only changes after construction count, never the values found. Each alert
// comes up on the next turn of the event loop (so none runs a nested loop
// inside the handler that changed the value), speaking the language in
// effect then. GUI thread.
class AppAlerts final : public QObject {
    Q_OBJECT
public:
    struct Environment {
        QSettings &userDefaults;
        // The system's preferred languages, most preferred first.
        std::function<QStringList()> preferredLanguages;
        // Restarts the program (the platform's safe relaunch, which quits
        // through the quit sequence); its result is not used.
        std::function<void()> relaunch;
    };

    // Everything handed in must outlive this object.
    AppAlerts(LanguageEnvironment &language, AppSettingsStore &settings,
              FullDiskAccessCoordinator &fullDiskAccess, QuestionPresenter &presenter,
              Environment environment, QObject *parent = nullptr);

    // What a new language choice does (see above).
    void applyLanguage(std::optional<AppLanguage> choice);
    // Shows the alert of `pending` and acts on its answer.
    void presentFullDiskAccessAlert(FullDiskAccessCoordinator::Presentation pending);

private:
    // The localisation keys of one alert; `second` none for a lone button.
    struct AlertKeys {
        const char *title;
        const char *message;
        const char *first;
        const char *second = nullptr;
    };

    // Whether the user pressed the first button.
    bool askAccepted(const AlertKeys &keys);
    void presentLanguageRestartAlert();

    LanguageEnvironment &m_language;
    AppSettingsStore &m_settings;
    FullDiskAccessCoordinator &m_fullDiskAccess;
    QuestionPresenter &m_presenter;
    Environment m_environment;
    std::optional<AppLanguage> m_languageChoice;
};
