#pragma once

#include "model/settings/TerminalApp.h"

#include <QList>
#include <QWidget>

class AppSettingsStore;
class LanguageEnvironment;
class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class TerminalService;

// The terminal tab: which installed terminal opens folders, whether WezTerm
// opens them in a window or a tab, and a test on the home folder. The list
// of installed terminals is asked for each time the tab is shown and is
// empty until then.
class TerminalSettingsView final : public QWidget {
    Q_OBJECT
public:
    TerminalSettingsView(AppSettingsStore &store, TerminalService &terminalService,
                         LanguageEnvironment &lang, QWidget *parent = nullptr);

    const QList<TerminalApp> &availableApps() const { return m_availableApps; }
    QSize sizeHint() const override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void relabel();
    void showSettings();
    void testTerminal();

    AppSettingsStore &m_store;
    TerminalService &m_terminalService;
    LanguageEnvironment &m_lang;
    QList<TerminalApp> m_availableApps;

    QGroupBox *m_appSection;
    QLabel *m_appLabel;
    QComboBox *m_app;
    QLabel *m_noApp;
    QGroupBox *m_modeSection;
    QLabel *m_modeLabel;
    QButtonGroup *m_modes;
    QRadioButton *m_newWindow;
    QRadioButton *m_newTab;
    QLabel *m_tabNotSupported;
    QPushButton *m_test;
    QLabel *m_hint;
};
