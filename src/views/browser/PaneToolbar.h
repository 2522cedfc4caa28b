#pragma once

#include "model/keys/KeyCommand.h"

#include <QColor>
#include <QList>
#include <QWidget>

struct AppSettings;
class AppSettingsStore;
class AppState;
class LanguageEnvironment;
class Navigator;
class QToolButton;
class ViewOptionsStore;

// The hover text of a toolbar button: the command's catalogue label and its
// current key, "Back ( b )". Empty for a command the catalogue does not list.
QString toolbarTooltip(const KeyCommand &command, const LanguageEnvironment &language,
                       const AppSettings &settings);

// The pane's top row: back and forward at the leading edge; hidden files,
// view options, copy path, terminal, thumbnail panel and help at the
// trailing edge. Each button only asks for its command (commandTriggered);
// the pane runs it. The buttons take no focus, so a click never keeps the
// arrow keys from the table. Symbols, tints, enabled states and hover texts
// follow the navigator, the panels' visibility, the grouping, the key
// bindings and the interface language as they change.
class PaneToolbar final : public QWidget {
    Q_OBJECT
public:
    PaneToolbar(Navigator &navigator, AppState &appState, AppSettingsStore &appSettings,
                ViewOptionsStore &viewOptions, LanguageEnvironment &language,
                QWidget *parent = nullptr);

    // The button that runs `command`; null for a command without a button.
    QToolButton *button(KeyCommand::Case command) const;
    // The symbol a button shows now and the colour it is drawn in.
    QString symbol(KeyCommand::Case command) const;
    QColor tint(KeyCommand::Case command) const;

Q_SIGNALS:
    void commandTriggered(const KeyCommand &command);

protected:
    void changeEvent(QEvent *event) override;

private:
    struct Button {
        KeyCommand::Case command;
        QToolButton *widget = nullptr;
        QString symbol;
        QColor tint;
    };

    QToolButton *addButton(KeyCommand::Case command);
    const Button *find(KeyCommand::Case command) const;
    void refresh();
    void retitle();

    Navigator &m_navigator;
    AppState &m_appState;
    AppSettingsStore &m_appSettings;
    ViewOptionsStore &m_viewOptions;
    LanguageEnvironment &m_language;
    QList<Button> m_buttons;
};
