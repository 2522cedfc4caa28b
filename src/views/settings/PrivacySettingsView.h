#pragma once

#include <QWidget>

class FullDiskAccessCoordinator;
class LanguageEnvironment;
class QLabel;
class QPushButton;

// The privacy tab: whether the program can read the user's folders, probed
// again each time the tab is shown and followed live, and a button that
// brings the explanation back. There is no settings page to offer: the
// texts say which folders' permissions to check. Everything it shows and
// changes is the coordinator's.
class PrivacySettingsView final : public QWidget {
    Q_OBJECT
public:
    PrivacySettingsView(FullDiskAccessCoordinator &coordinator, LanguageEnvironment &lang,
                        QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void relabel();
    void showStatus();

    FullDiskAccessCoordinator &m_coordinator;
    LanguageEnvironment &m_lang;
    QLabel *m_symbol;
    QLabel *m_status;
    QPushButton *m_showPromptAgain;
};
