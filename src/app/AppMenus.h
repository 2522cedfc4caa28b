#pragma once

#include "app/AppEnvironment.h"

#include <QHash>
#include <QKeySequence>
#include <QObject>

#include <functional>

class QAction;
class QMenu;
class QMenuBar;

// The menu bar's commands: new and close tab, the tabs 1 to 9, bookmarks,
// visit history, command palette, thumbnail panel, file search, settings and
// Quit, with their Ctrl shortcuts. They act on the shared objects directly.
// While the start-up has built nothing yet only bookmarks, visit history,
// settings and Quit act; every item stays enabled. Titles follow
// the language.
class AppMenus final : public QObject {
    Q_OBJECT
public:
    // What the start-up has built when a command runs; none yet: null.
    using Started = std::function<const StartedState *()>;

    AppMenus(LanguageEnvironment &language, BookmarkStore &bookmarks,
             VisitHistoryStore &visitHistory, Started started, QObject *parent = nullptr);

    // Fills `bar` (the main window's menu bar) with the menus.
    void install(QMenuBar &bar);

    // Every action by its title key ("app.menu.tab" n: "app.menu.tab.n").
    QAction *action(const QString &key) const;

Q_SIGNALS:
    void quitRequested();
    // Ctrl+, : the settings window, at any time.
    void settingsRequested();

private:
    QAction *add(QMenu *menu, const char *key, const QKeySequence &shortcut);
    void relabel();
    // Connects `action` to `command`, run on the start-up's state only.
    void whenStarted(QAction *action, std::function<void(const StartedState &)> command);

    LanguageEnvironment &m_language;
    BookmarkStore &m_bookmarks;
    VisitHistoryStore &m_visitHistory;
    Started m_started;
    QMenu *m_file = nullptr;
    QMenu *m_tabs = nullptr;
    QMenu *m_view = nullptr;
    QHash<QString, QAction *> m_actions;
};
