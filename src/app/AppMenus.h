#pragma once

#include "app/AppEnvironment.h"
#include "model/keys/KeyCommandTable.h"

#include <QHash>
#include <QList>
#include <QObject>

#include <functional>

class QAction;
class QMenu;
class QMenuBar;

// The menu bar's commands, one action per row of the menu command table
// (new and close tab, the tabs 1 to 9, bookmarks, visit history, command
// palette, thumbnail panel, file search, settings and Quit) with the row's
// Ctrl shortcut and mnemonic. They act on the shared objects directly.
// Titles follow the language.
//
// The shortcuts are the main window's (Qt::WindowShortcut): the settings
// window never runs a browser command. WindowShortcuts hands the actions of
// each scope to the other windows where they apply.
class AppMenus final : public QObject {
    Q_OBJECT
public:
    AppMenus(LanguageEnvironment &language, BookmarkStore &bookmarks,
             VisitHistoryStore &visitHistory, const StartedState &started,
             QObject *parent = nullptr);

    // Fills `bar` (the main window's menu bar) with the menus.
    void install(QMenuBar &bar);

    // Every action by its title key ("app.menu.tab" n: "app.menu.tab.n").
    QAction *action(const QString &key) const;
    // The actions of the commands of one scope, in table order.
    QList<QAction *> actions(CommandScope scope) const;

Q_SIGNALS:
    void quitRequested();
    // Ctrl+, : the settings window, at any time.
    void settingsRequested();

private:
    QAction *add(const MenuCommandInfo &row);
    std::function<void()> handler(const MenuCommandInfo &row);
    void relabel();

    LanguageEnvironment &m_language;
    BookmarkStore &m_bookmarks;
    VisitHistoryStore &m_visitHistory;
    StartedState m_started;
    QMenu *m_file = nullptr;
    QMenu *m_tabs = nullptr;
    QMenu *m_view = nullptr;
    QHash<QString, QAction *> m_actions;
    QHash<QAction *, const MenuCommandInfo *> m_rows;
};
