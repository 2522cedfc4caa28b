#pragma once

#include <QHash>
#include <QKeySequence>
#include <QObject>

class AppState;
class BookmarkStore;
class CommandPaletteStore;
class FileSearchStore;
class LanguageEnvironment;
class QAction;
class QMenu;
class QMenuBar;
class VisitHistoryStore;

// The menu bar's commands: new and close tab, the tabs 1 to 9, bookmarks,
// visit history, command palette, thumbnail panel, file search, settings and
// Quit, with their Ctrl shortcuts. They act on the shared objects directly.
// Until the start-up has handed over its state only bookmarks, visit
// history, settings and Quit act; every item stays enabled. Titles follow
// the language.
class AppMenus final : public QObject {
    Q_OBJECT
public:
    struct Started {
        AppState *appState = nullptr;
        CommandPaletteStore *commandPalette = nullptr;
        FileSearchStore *fileSearch = nullptr;
    };

    AppMenus(LanguageEnvironment &language, BookmarkStore &bookmarks,
             VisitHistoryStore &visitHistory, QObject *parent = nullptr);

    // Fills `bar` (the main window's menu bar) with the menus.
    void install(QMenuBar &bar);
    void setStarted(const Started &started) { m_started = started; }

    // Every action by its title key ("app.menu.tab" n: "app.menu.tab.n").
    QAction *action(const QString &key) const;

Q_SIGNALS:
    void quitRequested();
    // Ctrl+, : the settings window, at any time.
    void settingsRequested();

private:
    QAction *add(QMenu *menu, const char *key, const QKeySequence &shortcut);
    void relabel();

    LanguageEnvironment &m_language;
    BookmarkStore &m_bookmarks;
    VisitHistoryStore &m_visitHistory;
    Started m_started;
    QMenu *m_file = nullptr;
    QMenu *m_tabs = nullptr;
    QMenu *m_view = nullptr;
    QHash<QString, QAction *> m_actions;
};
