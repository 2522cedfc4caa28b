/*
 * Holds a tab's id, the navigator it owns and its pin flag, and mirrors the pin flag into the
 * navigator's navigation lock.
 */
#include "state/app/BrowserTab.h"

#include "model/files/Paths.h"
#include "platform/files/NativeName.h"

BrowserTab::BrowserTab(QUuid id, std::unique_ptr<Navigator> navigator, bool isPinned,
                       QObject *parent)
    : QObject(parent)
    , m_id(id)
    , m_navigator(std::move(navigator))
    , m_isPinned(isPinned)
{
    // A tab created already pinned refuses navigation from the start.
    m_navigator->setNavigationLocked(m_isPinned);
}

BrowserTab::~BrowserTab() = default;

void BrowserTab::setNavigator(std::unique_ptr<Navigator> navigator)
{
    // The same navigator given again is kept as it is, without a signal.
    if (navigator.get() == m_navigator.get())
        return;
    m_navigator = std::move(navigator);
    Q_EMIT navigatorChanged();
}

void BrowserTab::setPinned(bool pinned)
{
    const bool changed = pinned != m_isPinned;
    m_isPinned = pinned;
    m_navigator->setNavigationLocked(m_isPinned);
    if (changed)
        Q_EMIT isPinnedChanged(m_isPinned);
}

QString BrowserTab::title() const
{
    const QString name = NativeName::shown(lastPathComponent(m_navigator->currentPath()));
    // The root's last component is empty, so the root is shown as "/".
    return name.isEmpty() ? QStringLiteral("/") : name;
}
