#pragma once

#include "model/keys/CommandCatalog.h"
#include "model/keys/KeyBinding.h"
#include "model/keys/KeyCapture.h"

#include <QList>
#include <QMap>
#include <QWidget>

#include <optional>

class AppSettingsStore;
class KeyCaptureField;
class LanguageEnvironment;
class QGroupBox;
class QLabel;
class QPushButton;

// The key-bindings tab: every re-bindable command with its current and
// default key and a record button; the menu shortcuts for reference; and a
// reset. At most one row records at a time; a recorded key is stored when
// it is free, otherwise the row shows why not. Rows are built once and
// updated in place.
class KeybindingSettingsView final : public QWidget {
    Q_OBJECT
public:
    KeybindingSettingsView(AppSettingsStore &store, LanguageEnvironment &lang,
                           QWidget *parent = nullptr);

    // The menu shortcuts listed for reference: the catalogue's application
    // section.
    static QList<CommandCatalog::Entry> appShortcutEntries();

    const std::optional<KeyBinding::Command> &recordingCommand() const
    {
        return m_recordingCommand;
    }
    // Per command raw value, the localised warning under its row.
    const QMap<QString, QString> &warnings() const { return m_warnings; }

    void startRecording(KeyBinding::Command command);
    // What a row's capture field writes: false ends only that row's
    // recording, so a late end from a field that lost its turn does nothing.
    void setRecording(KeyBinding::Command command, bool recording);
    void handleCapture(const KeyCapture &capture, KeyBinding::Command command);
    void resetAll();

    QSize sizeHint() const override;

private:
    struct Row {
        QLabel *label;
        QLabel *currentKey;
        QLabel *defaultKey;
        QPushButton *record;
        QLabel *recording;
        KeyCaptureField *capture;
        QLabel *warning;
    };

    void relabel();
    void showBindings();
    void showRecording();
    void showWarnings();

    AppSettingsStore &m_store;
    LanguageEnvironment &m_lang;
    std::optional<KeyBinding::Command> m_recordingCommand;
    QMap<QString, QString> m_warnings;
    QList<Row> m_rows;
    QGroupBox *m_rebindable;
    QLabel *m_commandColumn;
    QLabel *m_currentKeyColumn;
    QLabel *m_defaultKeyColumn;
    QGroupBox *m_shortcuts;
    QList<QLabel *> m_shortcutLabels;
    QPushButton *m_reset;
};
