#pragma once

#include <QWidget>

class AppSettingsStore;
class LanguageEnvironment;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class Updater;

// The general tab: the interface language (stored in the settings; the
// application applies it) and the updater's automatic check and "check
// now". The updater is read each time the tab is shown; it is not
// observed.
class GeneralSettingsView final : public QWidget {
    Q_OBJECT
public:
    GeneralSettingsView(AppSettingsStore &store, Updater &updater, LanguageEnvironment &lang,
                        QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void relabel();
    void showLanguage();
    void readUpdater();

    AppSettingsStore &m_store;
    Updater &m_updater;
    LanguageEnvironment &m_lang;
    QLabel *m_languageLabel;
    QComboBox *m_language;
    QGroupBox *m_updates;
    QLabel *m_autoCheckLabel;
    QCheckBox *m_autoCheck;
    QPushButton *m_checkNow;
};
