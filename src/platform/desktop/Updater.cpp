/*
 * Keeps the automatic-check switch in the caller's QSettings and opens the release page through a
 * replaceable opener; the check itself is only that page shown in a browser.
 */
#include "platform/desktop/Updater.h"

#include <QDesktopServices>

namespace {

const QString kAutomaticCheckKey = QStringLiteral("updates.automaticallyCheck");

}  // namespace

// An empty `openURL` falls back to QDesktopServices::openUrl, so the default constructor still
// opens pages for real.
Updater::Updater(QSettings &settings, QUrl releasePage, std::function<bool(const QUrl &)> openURL)
    : m_settings(settings)
    , m_releasePage(std::move(releasePage))
    , m_openURL(openURL ? std::move(openURL)
                        : [](const QUrl &url) { return QDesktopServices::openUrl(url); })
{ }

bool Updater::automaticallyChecksForUpdates() const
{
    return m_settings.value(kAutomaticCheckKey, false).toBool();
}

void Updater::setAutomaticallyChecksForUpdates(bool on)
{
    m_settings.setValue(kAutomaticCheckKey, on);
}

bool Updater::canCheckForUpdates() const
{
    return m_releasePage.isValid() && m_releasePage.scheme() == QLatin1String("https")
        && !m_releasePage.host().isEmpty();
}

void Updater::checkForUpdates()
{
    if (canCheckForUpdates())
        m_openURL(m_releasePage);
}
