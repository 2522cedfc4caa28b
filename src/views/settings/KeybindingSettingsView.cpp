/*
 * Builds the key-bindings tab inside a scroll area with no horizontal bar: a grid with one row per
 * rebindable command, the application shortcuts from the command catalogue, and a reset button.
 * Rows are matched to commands by their position in allCommands(), so every per-row loop relies on
 * that order. A record button starts recording; the row's capture field ends it and hands the key
 * to handleCapture. handleCapture either stores the key or keeps a warning keyed by the command's
 * raw value. Store changes redraw the keys; bundle changes redraw every text.
 */
#include "views/settings/KeybindingSettingsView.h"

#include "model/keys/KeyBindingMap.h"
#include "model/keys/ShortcutText.h"
#include "services/language/LanguageEnvironment.h"
#include "services/stores/AppSettingsStore.h"
#include "views/common/Style.h"
#include "views/settings/KeyCaptureField.h"
#include "views/settings/SettingsForm.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr int kKeyColumnWidth = 76;
constexpr int kActionColumnWidth = 100;

using KeyBinding::Command;

// One row per rebindable command, in their order.
QList<Command> allCommands()
{
    // Copies rebindableCommands on each call. A command's index in this list is its row's index in
    // m_rows.
    return QList<Command>(rebindableCommands.begin(), rebindableCommands.end());
}

QLabel *keyLabel(bool secondary)
{
    // The current key uses a plain label and the default key a secondary one. Both get no
    // wrapping, right alignment, monospace and at least kKeyColumnWidth, so the key columns line
    // up.
    QLabel *label = secondary ? SettingsForm::secondaryLabel() : new QLabel;
    label->setWordWrap(false);
    label->setMinimumWidth(kKeyColumnWidth);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setFont(Style::monospaced(label->font()));
    return label;
}

}  // namespace

KeybindingSettingsView::KeybindingSettingsView(AppSettingsStore &store, LanguageEnvironment &lang,
                                               QWidget *parent)
    : QWidget(parent)
    , m_store(store)
    , m_lang(lang)
    , m_commandColumn(SettingsForm::secondaryLabel(/*caption=*/true))
    , m_currentKeyColumn(SettingsForm::secondaryLabel(/*caption=*/true))
    , m_defaultKeyColumn(SettingsForm::secondaryLabel(/*caption=*/true))
    , m_reset(new QPushButton)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll);
    auto *content = new QWidget;
    auto *form = new QVBoxLayout(content);
    scroll->setWidget(content);

    m_rebindable = SettingsForm::addSection(*form);
    auto *grid = new QGridLayout;
    grid->setColumnStretch(0, 1);
    // Column 0 takes the spare width; column 3, the record action, keeps at least
    // kActionColumnWidth.
    grid->setColumnMinimumWidth(3, kActionColumnWidth);
    grid->setVerticalSpacing(2);
    for (QLabel *title : {m_commandColumn, m_currentKeyColumn, m_defaultKeyColumn})
        title->setWordWrap(false);
    m_currentKeyColumn->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_defaultKeyColumn->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(m_commandColumn, 0, 0);
    grid->addWidget(m_currentKeyColumn, 0, 1);
    grid->addWidget(m_defaultKeyColumn, 0, 2);
    for (const Command command : allCommands()) {
        const int line = 1 + 2 * int(m_rows.size());
        Row row {new QLabel,
                 keyLabel(false),
                 keyLabel(true),
                 new QPushButton,
                 SettingsForm::secondaryLabel(),
                 new KeyCaptureField,
                 new QLabel};
        row.label->setWordWrap(true);
        row.recording->setWordWrap(false);
        row.recording->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto *action = new QHBoxLayout;
        action->setContentsMargins(0, 0, 0, 0);
        action->addStretch(1);
        action->addWidget(row.record);
        action->addWidget(row.recording);
        // The record button, the recording text and the zero-size capture field share one cell.
        // showRecording shows either the button or the other two.
        action->addWidget(row.capture);
        grid->addWidget(row.label, line, 0);
        grid->addWidget(row.currentKey, line, 1);
        grid->addWidget(row.defaultKey, line, 2);
        grid->addLayout(action, line, 3);
        row.warning->setFont(Style::caption());
        row.warning->setWordWrap(true);
        Style::setTextColor(*row.warning, Style::error(row.warning->palette()));
        // The warning spans all four columns on the line under its row and is hidden until
        // showWarnings gives it text.
        grid->addWidget(row.warning, line + 1, 0, 1, 4);

        connect(row.record, &QPushButton::clicked, this,
                [this, command] { startRecording(command); });
        // Each closure holds its own command by value, so a field reports only for its row.
        // setRecording ignores a false from a row that is not the one recording.
        row.capture->onFinishRecording = [this, command] { setRecording(command, false); };
        row.capture->onCapture
            = [this, command](const KeyCapture &capture) { handleCapture(capture, command); };
        m_rows << row;
    }
    SettingsForm::addLayout(*m_rebindable, grid);

    m_shortcuts = SettingsForm::addSection(*form);
    auto *shortcuts = new QGridLayout;
    shortcuts->setColumnStretch(0, 1);
    // Only the key hint is set here. relabel names these rows later, in the same order.
    for (const CommandCatalog::Entry &entry : appShortcutEntries()) {
        const int line = int(m_shortcutLabels.size());
        auto *label = new QLabel;
        QLabel *hint = SettingsForm::secondaryLabel();
        hint->setWordWrap(false);
        hint->setText(shortcutText(entry.keyHint));
        shortcuts->addWidget(label, line, 0);
        shortcuts->addWidget(hint, line, 1, Qt::AlignRight);
        m_shortcutLabels << label;
    }
    SettingsForm::addLayout(*m_shortcuts, shortcuts);

    SettingsForm::addButtonRow(*SettingsForm::addSection(*form), m_reset);
    form->addStretch(1);

    connect(m_reset, &QPushButton::clicked, this, &KeybindingSettingsView::resetAll);
    connect(&m_store, &AppSettingsStore::settingsChanged, this,
            &KeybindingSettingsView::showBindings);
    connect(&m_lang, &LanguageEnvironment::bundleChanged, this, &KeybindingSettingsView::relabel);
    // The connections above cover later changes only, so every part is drawn once here.
    relabel();
    showBindings();
    showRecording();
    showWarnings();
}

QList<CommandCatalog::Entry> KeybindingSettingsView::appShortcutEntries()
{
    // Returns the entries of the category titled with the application-section key. If no category
    // has that key, the result is empty and the tab lists no shortcuts.
    for (const CommandCatalog::Category &category : CommandCatalog::categories()) {
        if (category.titleKey == QLatin1String("help.section.app"))
            return category.entries;
    }
    return {};
}

QSize KeybindingSettingsView::sizeHint() const
{
    return SettingsForm::fixedTabSize(*this, {520, 460});
}

void KeybindingSettingsView::startRecording(Command command)
{
    // Clears this row's old warning. Recording moves here from any other row, because
    // showRecording turns it off on every row but this one.
    m_warnings.remove(rawValue(command));
    m_recordingCommand = command;
    showWarnings();
    showRecording();
}

void KeybindingSettingsView::setRecording(Command command, bool recording)
{
    if (recording)
        m_recordingCommand = command;
    else if (m_recordingCommand == command)
        m_recordingCommand.reset();
    else
        return;
    showRecording();
}

void KeybindingSettingsView::handleCapture(const KeyCapture &capture, Command command)
{
    const KeyBindingMap bindings {m_store.settings().keyBindings};
    const KeyBindingValidation verdict = bindings.validate(capture, command);
    const QString name = rawValue(command);
    // Only an accepted key reaches the store, whose settingsChanged then redraws the key columns.
    // Conflict, reserved and modifier-only keys leave the binding unchanged and keep a localised
    // warning under the row until it records again, a key is accepted or all bindings are reset.
    switch (verdict.kind) {
    case KeyBindingValidation::Case::accepted:
        m_store.setKeyBinding(verdict.key, command);
        m_warnings.remove(name);
        break;
    case KeyBindingValidation::Case::conflict:
        // The warning names the other command, in the interface language, through arg.
        m_warnings[name] = m_lang.text(QStringLiteral("keybindings.warning.conflict"))
                               .arg(m_lang.text(KeyBinding::labelKey(*verdict.conflictingCommand)));
        break;
    case KeyBindingValidation::Case::reserved:
        m_warnings[name] = m_lang.text(QStringLiteral("keybindings.warning.reserved"));
        break;
    case KeyBindingValidation::Case::modifierOnly:
        m_warnings[name] = m_lang.text(QStringLiteral("keybindings.warning.needsPlainKey"));
        break;
    }
    showWarnings();
}

void KeybindingSettingsView::resetAll()
{
    // Also ends any recording and drops every warning, so no row keeps a message about a binding
    // that was reset.
    m_store.resetKeyBindings();
    m_recordingCommand.reset();
    m_warnings.clear();
    showRecording();
    showWarnings();
}

void KeybindingSettingsView::relabel()
{
    m_rebindable->setTitle(m_lang.text(QStringLiteral("keybindings.section.rebindable")));
    m_commandColumn->setText(m_lang.text(QStringLiteral("keybindings.column.command")));
    m_currentKeyColumn->setText(m_lang.text(QStringLiteral("keybindings.column.currentKey")));
    m_defaultKeyColumn->setText(m_lang.text(QStringLiteral("keybindings.column.defaultKey")));
    const QList<Command> commands = allCommands();
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        const Row &row = m_rows.at(i);
        row.label->setText(m_lang.text(KeyBinding::labelKey(commands.at(i))));
        row.record->setText(m_lang.text(QStringLiteral("keybindings.action.record")));
        row.recording->setText(m_lang.text(QStringLiteral("keybindings.action.recording")));
    }
    m_shortcuts->setTitle(m_lang.text(QStringLiteral("keybindings.section.commandShortcuts")));
    const QList<CommandCatalog::Entry> entries = appShortcutEntries();
    for (qsizetype i = 0; i < m_shortcutLabels.size(); ++i)
        m_shortcutLabels.at(i)->setText(m_lang.text(entries.at(i).labelKey));
    m_reset->setText(m_lang.text(QStringLiteral("keybindings.action.reset")));
    // The button and the "recording" text take turns in one place: both as
    // wide and as high as the larger, so that nothing moves at the swap.
    for (const Row &row : std::as_const(m_rows)) {
        // Clearing the minimums first lets sizeHint measure the new texts rather than the size set
        // for the previous language.
        row.record->setMinimumSize(0, 0);
        row.recording->setMinimumSize(0, 0);
        const QSize both = row.record->sizeHint().expandedTo(row.recording->sizeHint());
        row.record->setMinimumSize(both);
        row.recording->setMinimumSize(both);
    }
}

void KeybindingSettingsView::showBindings()
{
    const KeyBindingMap bindings {m_store.settings().keyBindings};
    const QList<Command> commands = allCommands();
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        const QString key = bindings.key(commands.at(i));
        // A command with no key shows a dash instead of an empty cell. The default column shows
        // the command's default key.
        m_rows.at(i).currentKey->setText(key.isEmpty() ? QStringLiteral("\u2014")
                                                       : KeyBinding::displayName(key));
        m_rows.at(i).defaultKey->setText(
            KeyBinding::displayName(KeyBinding::defaultKey(commands.at(i))));
    }
}

void KeybindingSettingsView::showRecording()
{
    const QList<Command> commands = allCommands();
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        const Row &row = m_rows.at(i);
        // With no recording the optional matches no command, so every row shows its button.
        const bool recording = m_recordingCommand == commands.at(i);
        // Focus is read before setRecording(false), which takes the focus away from the field.
        const bool hadFocus = row.capture->hasFocus();
        row.record->setVisible(!recording);
        row.recording->setVisible(recording);
        row.capture->setVisible(recording);
        row.capture->setRecording(recording);
        // The keyboard goes back to the row's button, so Space records again.
        if (hadFocus && !recording)
            row.record->setFocus(Qt::OtherFocusReason);
    }
}

void KeybindingSettingsView::showWarnings()
{
    const QList<Command> commands = allCommands();
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        // A command without a warning gets an empty string from value, which hides its line.
        const QString warning = m_warnings.value(rawValue(commands.at(i)));
        m_rows.at(i).warning->setText(warning);
        m_rows.at(i).warning->setVisible(!warning.isEmpty());
    }
}
