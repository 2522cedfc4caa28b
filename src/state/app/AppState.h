#pragma once

#include "model/files/PathMapping.h"
#include "model/lists/Session.h"
#include "model/operations/BatchRenameRule.h"
#include "model/operations/ConflictResolution.h"
#include "model/operations/TransferPlan.h"
#include "model/search/SearchHit.h"
#include "state/app/BrowserTab.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class AppSettingsStore;
class QThreadPool;
class BookmarkStore;
class Clipboard;
class FileOpener;
class FileSystemService;
class FolderSettingsStore;
class TagStore;
class UuidSource;
class ViewOptionsStore;
class VisitHistoryStore;

// The root of the browser window: the tabs, which one is active, the panel
// flags, and the file-system service and stores every tab shares. All file
// operations on marked items go through here, so that a changed path reaches
// every navigator and store. GUI thread only.
//
// The stores change only after the file-system service has returned: an
// operation that throws leaves every store, navigator and mark as it was.
class AppState final : public QObject {
    Q_OBJECT
public:
    // Makes the navigator of every tab created here; GUI thread.
    using NavigatorFactory = std::function<std::unique_ptr<Navigator>(const QString &folder)>;

    // The stores every operation keeps up to date; all of them are needed,
    // so that no operation silently skips one (tests hand in stores that save
    // into memory).
    struct Stores {
        FolderSettingsStore &folderSettings;
        VisitHistoryStore &visitHistory;
        TagStore &tags;
        BookmarkStore &bookmarks;
        AppSettingsStore &appSettings;
    };

    // Takes ownership of the tabs. Neither the index nor the width is checked
    // here: the bootstrap and the views keep them in range. The service, the
    // UUID source (ids of new tabs) and the stores must outlive this object.
    AppState(std::vector<std::unique_ptr<BrowserTab>> tabs, qsizetype activeTabIndex,
             bool isHelpPanelVisible, bool isThumbnailPanelVisible, double thumbnailPanelWidth,
             NavigatorFactory navigatorFactory, QString homePath,
             FileSystemService &fileSystemService, UuidSource &uuids, Stores stores,
             QObject *parent = nullptr);
    ~AppState() override;

    // The navigator of a tab at `folder`, with [folder] as its history. The
    // visit-history store records the folders it enters.
    static std::unique_ptr<Navigator>
    makeNavigator(const QString &folder, FileSystemService &service, FileOpener &fileOpener,
                  Clipboard &clipboard, FolderSettingsStore &folderSettings,
                  VisitHistoryStore &visitHistory, ViewOptionsStore &viewOptions);

    // --- Tabs and panels ------------------------------------------------------

    qsizetype tabCount() const { return qsizetype(m_tabs.size()); }
    BrowserTab &tab(qsizetype index) const { return *m_tabs.at(size_t(index)); }
    qsizetype activeTabIndex() const { return m_activeTabIndex; }
    // The tab at the active index; none while the index is outside the tabs.
    BrowserTab *activeTab() const;

    bool isHelpPanelVisible() const { return m_isHelpPanelVisible; }
    void setHelpPanelVisible(bool visible);
    bool isThumbnailPanelVisible() const { return m_isThumbnailPanelVisible; }
    void setThumbnailPanelVisible(bool visible);
    double thumbnailPanelWidth() const { return m_thumbnailPanelWidth; }
    void setThumbnailPanelWidth(double width);

    const QString &homePath() const { return m_homePath; }
    FileSystemService &fileSystemService() const { return m_fileSystemService; }
    const Stores &stores() const { return m_stores; }

    // Opens a tab at the folder (else the active tab's, else home), records
    // the visit and makes the tab active; the marks of the tab that was
    // active are cleared. The folder is listed by whoever shows the tab.
    void addTab(const std::optional<QString> &folder = std::nullopt);
    // Closes an unpinned tab. Never leaves the window without a tab: closing
    // the last one opens a fresh one at home.
    void closeTab(qsizetype index);
    void togglePin(qsizetype index);
    // Activates the tab at the index clamped to the tabs; the marks of the
    // tab that was active are cleared.
    void selectTab(qsizetype index);
    // Both wrap around at the ends.
    void selectPreviousTab();
    void selectNextTab();
    // Moves the tab into the gap before the tab now at `destination` (the
    // tab count: to the end). The active tab stays active.
    void moveTab(const QUuid &id, qsizetype destination);

    // --- Colour tags ----------------------------------------------------------
    // The targets are the marked loaded items of the active tab, else its
    // cursor item.

    // Tags the targets with palette entry n, counted from 1; takes the tag
    // off instead when every target carries it already.
    void assignTag(qsizetype paletteIndex);
    void clearTag();
    // untagged -> first -> ... -> last palette entry -> untagged.
    void cycleTag();

    // What "session.json" keeps of the window.
    Session sessionSnapshot() const;

    // Opens a search hit in a new tab: a folder at itself, a file in its
    // folder (listed at once) with the cursor on it. False, and nothing
    // changes, when nothing exists at its path any more.
    bool openSearchHit(const SearchHit &hit);

    // --- File operations on marked items --------------------------------------
    // Each reads its targets once, at the start: the marked loaded items of
    // the active tab. Without any they return at once. The service's error
    // passes through unchanged, and then nothing else has changed.

    // Carries renamed or moved paths into the folder settings, every
    // navigator, the visit history, the tags and the bookmarks, in that
    // order, then lists the active tab again.
    void applyPathMappings(const QList<PathMapping> &mappings);
    // After a single rename done through the service.
    void applyRename(const QString &oldPath, const QString &newPath);
    // The names in the folder, hidden ones included; empty when it cannot
    // be listed (the transfer itself then refuses to replace).
    QSet<QString> existingNames(const QString &folder) const;
    // The same names read on the worker, after the operations started before
    // (a folder of 100,000 items never holds up the window); `done` runs on
    // the GUI thread, not at all once this object is gone.
    void existingNamesInBackground(const QString &folder,
                                   std::function<void(const QSet<QString> &names)> done);
    // Throws DeleteError. Navigators and the visit history fall back to the
    // nearest surviving folder and the tags of the deleted items go; their
    // bookmarks and folder settings stay.
    void deleteMarked();
    // The clashing names take `resolutions` in order (see planTransfer). An
    // item an overwrite answer replaced went to the Trash: its tags go, as
    // after a deletion. Throws TransferError.
    void moveMarked(const QString &destination, const QList<ConflictResolution> &resolutions);
    // Copies change no stored path; replaced items lose their tags as in
    // moveMarked. Throws TransferError.
    void copyMarked(const QString &destination, const QList<ConflictResolution> &resolutions);
    // Does nothing when any new name is unacceptable. Throws BatchRenameError.
    void batchRenameMarked(const BatchRenameRule &rule);
    // In the active tab's folder; that tab is listed again with the cursor on
    // the new item. Throw SysError, also (EINVAL, nothing created) for a name
    // that is not exactly one path component.
    void createFile(const QString &name);
    void createFolder(const QString &name);

    // --- The same with the file steps on a worker thread ----------------------
    // The window keeps painting and taking keys while files move. The file
    // steps run on one worker thread, one operation at a time in the order
    // they were started; the targets are read at the start, the names they
    // may clash with on the worker, and the carrying into navigators and
    // stores runs on the GUI thread afterwards, as above.
    // `done` runs on the GUI thread with the thrown error, null on success;
    // it hangs on this object, so a closed sheet never drops it.

    using Completion = std::function<void(std::exception_ptr error)>;
    // FileSystemService::rename, then applyRename. Throws RenameError.
    void renameInBackground(const QString &path, const QString &newName, Completion done);
    void deleteMarkedInBackground(Completion done);
    void moveMarkedInBackground(const QString &destination,
                                const QList<ConflictResolution> &resolutions, Completion done);
    void copyMarkedInBackground(const QString &destination,
                                const QList<ConflictResolution> &resolutions, Completion done);
    void batchRenameMarkedInBackground(const BatchRenameRule &rule, Completion done);
    // Whether an operation started in the background (or a reading of names
    // for one) has not yet finished.
    bool isFileWorkRunning() const { return m_runningFileWork > 0; }

Q_SIGNALS:
    // On every change of the list: added, closed, reordered.
    void tabsChanged();
    void activeTabIndexChanged(qsizetype index);
    void helpPanelVisibleChanged(bool visible);
    void thumbnailPanelVisibleChanged(bool visible);
    void thumbnailPanelWidthChanged(double width);
    void fileWorkRunningChanged(bool running);

private:
    void setActiveTabIndex(qsizetype index);
    std::unique_ptr<BrowserTab> makeTab(const QString &folder);
    void giveTagContext(Navigator &navigator) const;
    void clearActiveMarks();
    QStringList markedPaths() const;
    // None when nothing is marked. Throws TransferError for an unusable
    // rename-to answer.
    std::optional<TransferPlan> markedTransfer(const QString &destination,
                                               const QList<ConflictResolution> &resolutions) const;
    void reloadActiveTab();
    void createItem(const QString &name, void (FileSystemService::*create)(const QString &));
    // What follows each operation on the GUI thread once its file steps are done.
    void forgetDeleted(const QStringList &targets);
    void afterMove(const TransferPlan &plan, const QList<PathMapping> &moved);
    void afterCopy(const TransferPlan &plan);
    std::optional<QList<PathMapping>> batchRenamePlan(const BatchRenameRule &rule) const;
    // The names of existingNames, read through `service`.
    static QSet<QString> existingNamesIn(FileSystemService &service, const QString &folder);
    // The renames of `rule` for `marked` among `existing`; none when nothing
    // would change. Throws BatchRenameError.
    static std::optional<QList<PathMapping>> batchRenamePlanFor(const BatchRenameRule &rule,
                                                                const QList<FileItem> &marked,
                                                                const QSet<QString> &existing);
    void transferMarkedInBackground(const QString &destination,
                                    const QList<ConflictResolution> &resolutions, bool isMove,
                                    Completion done);
    // Counts the work on the worker that has not finished.
    void beginFileWork();
    void endFileWork();
    // Runs `fileSteps` on the worker, then `after` with its result here.
    void runInBackground(std::function<QList<PathMapping>()> fileSteps,
                         std::function<void(const QList<PathMapping> &)> after, Completion done);

    std::vector<std::unique_ptr<BrowserTab>> m_tabs;
    qsizetype m_activeTabIndex = 0;
    bool m_isHelpPanelVisible = true;
    bool m_isThumbnailPanelVisible = false;
    double m_thumbnailPanelWidth = 280;
    NavigatorFactory m_navigatorFactory;
    QString m_homePath;
    FileSystemService &m_fileSystemService;
    UuidSource &m_uuids;
    Stores m_stores;
    int m_runningFileWork = 0;
    // Last, so that it is destroyed first: its destructor waits for the
    // running file step, which uses the service.
    std::unique_ptr<QThreadPool> m_fileWorker;
};
