/*
 * Builds the File, Tabs and View menus from menuCommandTable and keeps them labelled in the
 * current language. install creates the three menus, adds one action per row through add, and
 * labels them; relabel runs again on every bundle change. Each action is kept twice: by its key in
 * m_actions for action(), and with its table row in m_rows, which relabel and actions(scope) read.
 * Before install the menus are null and relabel and actions return at once.
 */
#include "app/AppMenus.h"

#include "model/keys/MenuItemTitle.h"
#include "search/store/FileSearchStore.h"
#include "services/language/LanguageEnvironment.h"
#include "services/stores/BookmarkStore.h"
#include "services/stores/VisitHistoryStore.h"
#include "state/app/AppState.h"
#include "state/palette/CommandPaletteStore.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

namespace {

// The key `action()` finds a row's action by: its title key, and for the
// nine tab items the title key and the tab's number.
QString actionKey(const MenuCommandInfo &row)
{
    // Tab rows share one label key, so the digit tells them apart: mnemonic '3' gives
    // "app.menu.tab.3".
    if (row.menu == AppMenu::tabs)
        return QStringLiteral("app.menu.tab.%1").arg(QLatin1Char(row.mnemonic));
    return QLatin1String(row.labelKey);
}

// The commands of every window stand apart from the browser's, and each
// item of the View menu is a group of its own.
bool startsGroup(const MenuCommandInfo &row)
{
    // Every View item, and each every-window command, gets a separator before it unless it opens
    // its menu.
    return row.menu == AppMenu::view || row.scope == CommandScope::everyWindow;
}

}  // namespace

AppMenus::AppMenus(LanguageEnvironment &language, BookmarkStore &bookmarks,
                   VisitHistoryStore &visitHistory, const StartedState &started, QObject *parent)
    : QObject(parent)
    , m_language(language)
    , m_bookmarks(bookmarks)
    , m_visitHistory(visitHistory)
    , m_started(started)
{
    // A bundle change before install is harmless: relabel returns while the menus are null.
    connect(&m_language, &LanguageEnvironment::bundleChanged, this, &AppMenus::relabel);
}

std::function<void()> AppMenus::handler(const MenuCommandInfo &row)
{
    AppState &state = m_started.appState;
    switch (row.command) {
    case MenuCommand::newTab:
        return [&state] { state.addTab(); };
    case MenuCommand::closeTab:
        return [&state] { state.closeTab(state.activeTabIndex()); };
    case MenuCommand::selectTab:
        // Mnemonics '1' to '9' become indices 0 to 8, e.g. '3' - '1' = 2.
        return [&state, index = row.mnemonic - '1'] { state.selectTab(index); };
    case MenuCommand::bookmarks:
        return [this] { m_bookmarks.setShowPopover(!m_bookmarks.showPopover()); };
    case MenuCommand::visitHistory:
        return [this] { m_visitHistory.setShowPopover(!m_visitHistory.showPopover()); };
    case MenuCommand::commandPalette:
        return [this] { m_started.commandPalette.present(); };
    case MenuCommand::toggleThumbnailPanel:
        return [&state] { state.setThumbnailPanelVisible(!state.isThumbnailPanelVisible()); };
    case MenuCommand::fileSearch:
        // The pointer is copied now; when there is no file search it is null and the item does
        // nothing.
        return [search = m_started.fileSearch] {
            if (search)
                search->setShowPopover(!search->showPopover());
        };
    case MenuCommand::settings:
        return [this] { Q_EMIT settingsRequested(); };
    case MenuCommand::quit:
        return [this] { Q_EMIT quitRequested(); };
    }
    return [] {};  // unreachable: the switch names every command
}

QAction *AppMenus::add(const MenuCommandInfo &row)
{
    // Rows of any menu other than File and Tabs go into View.
    QMenu *menu = row.menu == AppMenu::file ? m_file : row.menu == AppMenu::tabs ? m_tabs : m_view;
    if (!menu->isEmpty() && startsGroup(row))
        menu->addSeparator();
    // Created with no text; relabel supplies it in the current language.
    auto *action = menu->addAction(QString());
    action->setObjectName(QLatin1String(row.name));
    action->setShortcut(QKeySequence(QLatin1String(row.shortcut), QKeySequence::PortableText));
    m_actions.insert(actionKey(row), action);
    // The row pointer refers into menuCommandTable, which relabel and actions(scope) read later.
    m_rows.insert(action, &row);
    connect(action, &QAction::triggered, this, handler(row));
    return action;
}

void AppMenus::install(QMenuBar &bar)
{
    m_file = bar.addMenu(QString());
    m_tabs = bar.addMenu(QString());
    m_view = bar.addMenu(QString());
    for (const MenuCommandInfo &row : menuCommandTable)
        add(row);
    relabel();
}

QAction *AppMenus::action(const QString &key) const
{
    return m_actions.value(key);
}

QList<QAction *> AppMenus::actions(CommandScope scope) const
{
    QList<QAction *> result;
    // Actions come out in menu order: File, then Tabs, then View.
    for (QMenu *menu : {m_file, m_tabs, m_view}) {
        if (!menu)
            continue;
        for (QAction *action : menu->actions()) {
            if (const MenuCommandInfo *row = m_rows.value(action); row && row->scope == scope)
                result.append(action);
        }
    }
    return result;
}

void AppMenus::relabel()
{
    if (!m_file)
        return;
    m_file->setTitle(m_language.text(QStringLiteral("app.menu.file")));
    m_tabs->setTitle(m_language.text(QStringLiteral("app.menu.tabs")));
    m_view->setTitle(m_language.text(QStringLiteral("app.menu.view")));
    for (auto it = m_rows.cbegin(); it != m_rows.cend(); ++it) {
        const MenuCommandInfo &row = *it.value();
        QString text = m_language.text(QLatin1String(row.labelKey));
        if (row.menu == AppMenu::tabs)
            text += QLatin1Char(' ') + QLatin1Char(row.mnemonic);
        it.key()->setText(menuItemTitle(text, QLatin1Char(row.mnemonic)));
    }
}
