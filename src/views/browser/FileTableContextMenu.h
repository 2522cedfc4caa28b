#pragma once

#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

class AppSettingsStore;
class ApplicationRegistry;
class FileTableView;
class LanguageEnvironment;
class QPoint;

// The file table's right-click menu, built afresh for the items the click is
// for (FileTableView::contextItemsAt) and parented to the table. Its
// commands leave through the table's onContextMenuCommand, so they run as
// their keys do; before a command on the marked items, the clicked items
// become the marks (Navigator::markForContextAction).
//   - For a click below the rows: "content.menu.newFile" and
//     "content.menu.newFolder".
//   - Otherwise those, "content.menu.openAs" (one clicked item that some
//     application opens), "content.menu.copyPath", the "content.menu.tag"
//     submenu (the palette's entries, then "content.menu.removeTag"),
//     "content.menu.rename", "content.menu.move", "content.menu.copy",
//     "content.menu.sendToClaudeCode" (one clicked item),
//     "content.menu.preview" (one clicked item that is not a folder) and
//     "content.menu.moveToTrash".
// The clicked items, the palette and the application list are taken when
// the menu is built; each entry reads the navigator when it runs. GUI thread
// only.
class FileTableContextMenu final : public QObject {
    Q_OBJECT
public:
    // Opens on the table's contextMenuRequested. `applications` may be null:
    // no "Open as" then. Everything handed in must outlive the menu.
    FileTableContextMenu(FileTableView &table, AppSettingsStore &appSettings,
                         ApplicationRegistry *applications, LanguageEnvironment &language);
    ~FileTableContextMenu() override;

    // Builds the menu for `items`, replacing the last one, without showing it.
    QMenu *build(const QSet<QString> &items);
    // Builds the menu and pops it up at `globalPosition`; returns at once.
    void open(const QSet<QString> &items, const QPoint &globalPosition);
    // The last menu built; null before the first.
    QMenu *menu() const { return m_menu; }

private:
    void addTagMenu(QMenu &menu, const QSet<QString> &items);

    FileTableView &m_table;
    AppSettingsStore &m_appSettings;
    ApplicationRegistry *m_applications;
    LanguageEnvironment &m_language;
    QPointer<QMenu> m_menu;
};
