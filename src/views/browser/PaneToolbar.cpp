/*
 * Builds the pane's row of tool buttons and keeps their look in step with the program's state.
 * Each button is recorded as a Button holding its command, its widget, and the symbol and tint
 * last drawn. refresh recomputes symbol, tint and enabled state for every button at once and is
 * connected to each signal that can change them, while retitle rewrites the hover texts when the
 * key bindings or the language change. The button, symbol and tint queries look a command up by
 * linear search in that record.
 */
#include "views/browser/PaneToolbar.h"

#include "model/keys/CommandCatalog.h"
#include "model/keys/KeyBindingMap.h"
#include "services/language/LanguageEnvironment.h"
#include "services/stores/AppSettingsStore.h"
#include "services/stores/FolderSettingsStore.h"
#include "state/app/AppState.h"
#include "state/app/ViewOptionsStore.h"
#include "state/navigation/Navigator.h"
#include "views/common/Metrics.h"
#include "views/common/Style.h"
#include "views/common/SymbolIcons.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QToolButton>

namespace {

// Pixel size used both as the buttons' icon size and for rendering each symbol, so each icon is
// drawn at the size it is shown.
constexpr int kSymbolSize = 16;

using C = KeyCommand::Case;

}  // namespace

QString toolbarTooltip(const KeyCommand &command, const LanguageEnvironment &language,
                       const AppSettings &settings)
{
    const std::optional<CommandCatalog::Entry> entry = CommandCatalog::entry(command);
    if (!entry)
        return {};
    // The key hint is computed from the bindings in the settings passed in, so a tooltip only
    // reflects a rebinding once it is built again.
    const QString key = CommandCatalog::keyHint(command, KeyBindingMap {settings.keyBindings});
    return language.text(entry->labelKey) + QStringLiteral(" ( ") + key + QStringLiteral(" )");
}

PaneToolbar::PaneToolbar(Navigator &navigator, AppState &appState, AppSettingsStore &appSettings,
                         ViewOptionsStore &viewOptions, LanguageEnvironment &language,
                         QWidget *parent)
    : QWidget(parent)
    , m_navigator(navigator)
    , m_appState(appState)
    , m_appSettings(appSettings)
    , m_viewOptions(viewOptions)
    , m_language(language)
{
    setAutoFillBackground(true);
    // Paints an opaque background in the palette's Window colour.
    setBackgroundRole(QPalette::Window);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(Metrics::paneBarInsetX, 8, Metrics::paneBarInsetX, 8);
    row->setSpacing(8);
    row->addWidget(addButton(C::goBack));
    row->addWidget(addButton(C::goForward));
    // The stretch pushes every later button to the trailing edge; the loop's order is their
    // left-to-right order.
    row->addStretch();
    for (const C command : {C::toggleHidden, C::openViewOptions, C::copyPath, C::openInTerminal,
                            C::toggleThumbnailPanel, C::showHelp})
        row->addWidget(addButton(command));

    // One handler serves every state signal: refresh redraws all eight buttons, whichever input
    // changed.
    const auto refreshNow = [this] { refresh(); };
    connect(&m_navigator, &Navigator::historyChanged, this, refreshNow);
    connect(&m_navigator, &Navigator::historyIndexChanged, this, refreshNow);
    connect(&m_navigator, &Navigator::navigationLockedChanged, this, refreshNow);
    // Whether dot files show depends on the folder, so a path change can change the eye symbol.
    connect(&m_navigator, &Navigator::currentPathChanged, this, refreshNow);
    // Hidden files are a folder setting, kept in the folder-settings store
    // (or, without one, in the navigator).
    connect(&m_appState.stores().folderSettings, &FolderSettingsStore::allChanged, this,
            refreshNow);
    connect(&m_navigator, &Navigator::localSettingsChanged, this, refreshNow);
    connect(&m_appState, &AppState::thumbnailPanelVisibleChanged, this, refreshNow);
    connect(&m_appState, &AppState::helpPanelVisibleChanged, this, refreshNow);
    connect(&m_viewOptions, &ViewOptionsStore::optionsChanged, this, refreshNow);
    // Settings changes only retitle: the key bindings in them feed the hover texts, not the
    // symbols.
    connect(&m_appSettings, &AppSettingsStore::settingsChanged, this, &PaneToolbar::retitle);
    connect(&m_language, &LanguageEnvironment::bundleChanged, this, &PaneToolbar::retitle);
    // Sets the first symbols, tints and enabled states, which stay empty until refresh runs.
    refresh();
    retitle();
}

QToolButton *PaneToolbar::addButton(KeyCommand::Case command)
{
    auto *button = new QToolButton(this);
    button->setFocusPolicy(Qt::NoFocus);
    button->setIconSize(QSize(kSymbolSize, kSymbolSize));
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    connect(button, &QToolButton::clicked, this,
            [this, command] { Q_EMIT commandTriggered(KeyCommand(command)); });
    // Symbol and tint stay empty until refresh. All buttons are appended in the constructor before
    // find hands out pointers into this list, which appending could invalidate.
    m_buttons.append(Button {command, button, {}, {}});
    return button;
}

// The first match wins; returns null when no button runs the command.
const PaneToolbar::Button *PaneToolbar::find(KeyCommand::Case command) const
{
    for (const Button &button : m_buttons) {
        if (button.command == command)
            return &button;
    }
    return nullptr;
}

QToolButton *PaneToolbar::button(KeyCommand::Case command) const
{
    const Button *found = find(command);
    return found ? found->widget : nullptr;
}

QString PaneToolbar::symbol(KeyCommand::Case command) const
{
    const Button *found = find(command);
    // Returns an empty string when the command has no button.
    return found ? found->symbol : QString();
}

QColor PaneToolbar::tint(KeyCommand::Case command) const
{
    const Button *found = find(command);
    // Returns an invalid QColor when the command has no button.
    return found ? found->tint : QColor();
}

void PaneToolbar::refresh()
{
    // Colours come from the current palette, which is why a palette change triggers refresh.
    const QPalette &colors = palette();
    const QColor plain = colors.color(QPalette::ButtonText);
    const QColor primary = colors.color(QPalette::WindowText);
    const QColor accent = Style::accent(colors);
    // The accent marks a mode or panel that is on; off falls back to WindowText, while buttons
    // that are always plain use ButtonText.
    const auto accentWhen = [&](bool on) { return on ? accent : primary; };
    const bool thumbnails = m_appState.isThumbnailPanelVisible();
    const bool help = m_appState.isHelpPanelVisible();

    for (Button &button : m_buttons) {
        // Enabled unless a case says otherwise; only back and forward can be disabled.
        bool enabled = true;
        switch (button.command) {
        case C::goBack:
            button.symbol = QStringLiteral("chevron.left");
            button.tint = plain;
            // Going back would do nothing: a pinned tab, or the first entry.
            enabled = !m_navigator.isNavigationLocked() && m_navigator.historyIndex() > 0;
            break;
        case C::goForward:
            button.symbol = QStringLiteral("chevron.right");
            button.tint = plain;
            enabled = m_navigator.canGoForward();
            break;
        case C::toggleHidden:
            button.symbol = m_navigator.dotFilesVisible() ? QStringLiteral("eye")
                                                          : QStringLiteral("eye.slash");
            button.tint = plain;
            break;
        case C::openViewOptions:
            button.symbol = QStringLiteral("slider.horizontal.3");
            // Tinted with the accent whenever the listing is grouped by anything.
            button.tint = accentWhen(m_viewOptions.options().groupKey != GroupKey::none);
            break;
        case C::copyPath:
            button.symbol = QStringLiteral("doc.on.doc");
            button.tint = plain;
            break;
        case C::openInTerminal:
            button.symbol = QStringLiteral("terminal");
            button.tint = plain;
            break;
        case C::toggleThumbnailPanel:
            button.symbol = thumbnails ? QStringLiteral("photo.fill") : QStringLiteral("photo");
            button.tint = accentWhen(thumbnails);
            break;
        case C::showHelp:
            button.symbol = help ? QStringLiteral("questionmark.circle.fill")
                                 : QStringLiteral("questionmark.circle");
            button.tint = accentWhen(help);
            break;
        default:
            break;
        }
        button.widget->setEnabled(enabled);
        // Icons are rebuilt on every refresh, so a tint change from the palette reaches each
        // button.
        button.widget->setIcon(SymbolIcons::icon(button.symbol, button.tint, kSymbolSize));
    }
}

void PaneToolbar::retitle()
{
    const AppSettings &settings = m_appSettings.settings();
    for (const Button &button : m_buttons)
        button.widget->setToolTip(toolbarTooltip(KeyCommand(button.command), m_language, settings));
}

void PaneToolbar::changeEvent(QEvent *event)
{
    // Base handling runs first; a palette change then redraws the tints.
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        refresh();
}
