#pragma once

#include <QMenu>
#include <QObject>
#include <QPoint>
#include <QPointer>

class ApplicationRegistry;
class ContentView;
class LanguageEnvironment;

// The pane's own menu for the cursor item, opened by the openContextMenu
// command. Built afresh each time it opens, with the pane as its parent (so
// it belongs to the pane's window, as Wayland requires). Most entries run
// the pane's commands through its dispatcher, so the menu and the keys act
// alike:
//   - without a cursor item only "content.menu.newFile" and
//     "content.menu.newFolder";
//   - otherwise those, "content.menu.openAs" (when an application opens the item),
//     "content.menu.copyPath", "content.menu.rename", "content.menu.move",
//     "content.menu.copy", "content.menu.sendToClaudeCode" and
//     "content.menu.preview" (both only with at most one item marked; the
//     preview not for a folder) and "content.menu.moveToTrash".
// With at most one item marked, rename, move, copy and trash act on the
// cursor item alone (marking it first); with several marked, on the marks.
// The menu and its entries stay until the next one is built, so an entry's
// action may run after the menu has closed. GUI thread only.
class PaneContextMenu final : public QObject {
    Q_OBJECT
public:
    // `applications` may be null: no "Open With" then. The pane, registry
    // and language must outlive the menu.
    PaneContextMenu(ContentView &pane, ApplicationRegistry *applications,
                    LanguageEnvironment &language);
    ~PaneContextMenu() override;

    // Builds the menu for the cursor item as it is now, replacing the last
    // one, without showing it.
    QMenu *build();
    // Builds the menu and pops it up at location(); returns at once.
    void open();
    // The last menu built; null before the first.
    QMenu *menu() const { return m_menu; }

    // Where the menu opens, in screen coordinates: 8 pixels right of the top
    // left corner of the cursor's row while the pane is shown and the table
    // shows the cursor item, else at the mouse.
    QPoint location() const;

private:
    ContentView &m_pane;
    ApplicationRegistry *m_applications;
    LanguageEnvironment &m_language;
    QPointer<QMenu> m_menu;
};
