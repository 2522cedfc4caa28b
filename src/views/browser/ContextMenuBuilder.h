#pragma once

#include <QString>

#include <functional>

class ApplicationRegistry;
class LanguageEnvironment;
class QAction;
class QMenu;

// Fills one context menu of the pane. Each entry is named by its text key
// (QObject::objectName), so tests and tools find it whatever the language,
// and runs its action when chosen; the action lives with the entry, so it
// can run after the menu has closed, as long as the menu is kept.
class ContextMenuBuilder {
public:
    ContextMenuBuilder(QMenu &menu, LanguageEnvironment &language);

    QMenu &menu() const { return m_menu; }

    // An entry titled with the key's text.
    QAction *add(const QString &key, std::function<void()> action);
    // An entry under `submenu`, titled `title` as it stands.
    static QAction *addUnder(QMenu &submenu, const QString &name, const QString &title,
                             std::function<void()> action);
    void addSeparator();

    // The submenu of the applications that open `path` (object name
    // "content.menu.openAs", titled `title` as it stands), the default first;
    // each entry is named by the application's desktop id and titled with its
    // name. Nothing without a registry or when no application opens the
    // file; returns whether the submenu was added. A failed start is logged
    // and not shown.
    bool addOpenAs(const QString &title, ApplicationRegistry *registry, const QString &path);

private:
    QMenu &m_menu;
    LanguageEnvironment &m_language;
};
