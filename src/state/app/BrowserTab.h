#pragma once

#include "state/navigation/Navigator.h"

#include <QObject>
#include <QString>
#include <QUuid>

#include <memory>

// One tab of the browser window: its identity, the navigator it owns and
// whether it is pinned. A pinned tab cannot be closed and its navigator
// refuses navigation. GUI thread only.
class BrowserTab final : public QObject {
    Q_OBJECT
public:
    BrowserTab(QUuid id, std::unique_ptr<Navigator> navigator, bool isPinned,
               QObject *parent = nullptr);
    ~BrowserTab() override;

    QUuid id() const { return m_id; }
    Navigator &navigator() const { return *m_navigator; }
    // Discards the old navigator; notifies only when another one is given.
    void setNavigator(std::unique_ptr<Navigator> navigator);

    bool isPinned() const { return m_isPinned; }
    // Always re-applies the navigation lock, also when the value is kept.
    void setPinned(bool pinned);

    // The name of the folder shown; "/" for the root.
    QString title() const;

Q_SIGNALS:
    void navigatorChanged();
    void isPinnedChanged(bool pinned);

private:
    QUuid m_id;
    std::unique_ptr<Navigator> m_navigator;
    bool m_isPinned = false;
};
