#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

class AppState;
class DirectoryWatcher;
class FolderWatcher;
class Scheduler;

// Keeps the active tab's folder under a folder watch and reloads the tab
// when the folder changes (after the watcher's tenth of a second of quiet):
// the entries the change names, or the whole folder.
// The watch follows the active tab and its folder. A folder found missing
// when the watch moves sends its tab to the parent folder, and the watch
// follows there with the next folder change. While the application is in
// the background nothing is watched; coming back reloads the active folder
// and watches it again. GUI thread only.
class ActiveFolderWatch final : public QObject {
    Q_OBJECT
public:
    // Whether anything is at a path; by default the file system is asked.
    using ItemExists = std::function<bool(const QString &path)>;

    // The state, the watcher and the scheduler must outlive this object.
    ActiveFolderWatch(AppState &appState, DirectoryWatcher &directories, Scheduler &scheduler,
                      ItemExists itemExists = {}, QObject *parent = nullptr);
    ~ActiveFolderWatch() override;

    // Watches the active tab's folder (or its parent, see above), or
    // nothing without an active tab.
    void restart();
    void stop();
    // The application became active: reloads the active folder, then watches.
    void activated();

    // The folder watched now; none while idle.
    std::optional<QString> watchedFolder() const;

private:
    void followActiveTab();

    AppState &m_appState;
    std::unique_ptr<FolderWatcher> m_watcher;
    ItemExists m_itemExists;
    std::optional<QString> m_folder;
    std::optional<QUuid> m_activeTabID;
    QMetaObject::Connection m_pathConnection;
};
