#pragma once

#include <QObject>

class QSettings;

// Which tab the settings window shows, kept in the user's settings under
// "settings.selectedTab" so that the window reopens where it was left, also
// after a restart. Code that opens the window on a chosen tab (the file
// search's settings button) writes it first; an open window follows the
// write. One instance per program, shared by everything that reads or
// writes the value. GUI thread only.
class SettingsTabStore final : public QObject {
    Q_OBJECT
public:
    explicit SettingsTabStore(QSettings &defaults, QObject *parent = nullptr);

    // The stored tag, 0 when none is stored. A value written by hand is
    // returned as it is, not clamped to a tab.
    int selectedTab() const;
    // Stores the tag at once; selectedTabChanged fires when it differs from
    // the stored one.
    void setSelectedTab(int tab);

Q_SIGNALS:
    void selectedTabChanged(int tab);

private:
    QSettings &m_defaults;
};
