#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class AppMenus;
class QAction;
class QKeyEvent;
class QWidget;

// Delivers the menu commands where the user is. Qt runs a menu shortcut only
// in the window of its menu bar, and not while a window-modal sheet blocks
// that window: so each window the program shows gets the actions of the
// scopes it belongs to. The browser window's sheets, popovers and alerts get
// the browser's commands (a toggle run from its own sheet closes it); every
// window gets Quit and Settings; the settings window gets no browser
// command, and Ctrl+W and Escape close it. A window's own key handlers still
// win: a key its focus widget claims (ShortcutOverride) stays with it, except
// Ctrl+K and Ctrl+Y, which text fields claim as editing keys. Escape in an
// open list (a picker's) closes that list only.
//
// When a sheet, popover or alert of the browser window closes and leaves
// the window without a focus widget of its own, `focusTable` runs on the
// next turn (the pane's table takes the focus).
//
// GUI thread. An application event filter for its lifetime.
class WindowShortcuts final : public QObject {
    Q_OBJECT
public:
    WindowShortcuts(QWidget &browserWindow, const AppMenus &menus, std::function<void()> focusTable,
                    QObject *parent = nullptr);
    ~WindowShortcuts() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void attach(QWidget &window);
    bool belongsToBrowser(const QWidget &window) const;
    bool isBrowserMenuKey(const QKeyEvent &event) const;
    void restoreFocusLater();

    QPointer<QWidget> m_browser;
    const AppMenus &m_menus;
    std::function<void()> m_focusTable;
};
