#pragma once

#include <QSettings>
#include <QUrl>

#include <functional>

// Updates of this program come from the package manager that installed it;
// the program never downloads or runs code of its own accord. What remains
// of an updater is a preference (whether to look for news automatically)
// and a way to show the user the release page, where the newest version is
// announced. GUI thread only.
class Updater {
public:
    // The user's "check automatically" switch, kept in the settings under
    // "updates.automaticallyCheck"; off until the user turns it on.
    explicit Updater(QSettings &settings, QUrl releasePage = {},
                     std::function<bool(const QUrl &)> openURL = {});

    bool automaticallyChecksForUpdates() const;
    void setAutomaticallyChecksForUpdates(bool on);

    // Whether a check can start: only while a release page is configured,
    // and only one served over https.
    bool canCheckForUpdates() const;
    // Opens the release page in the user's browser; nothing when no check
    // can start.
    void checkForUpdates();

private:
    QSettings &m_settings;
    QUrl m_releasePage;
    std::function<bool(const QUrl &)> m_openURL;
};
