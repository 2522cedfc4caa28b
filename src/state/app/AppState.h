#pragma once

#include "model/lists/Session.h"
#include "model/search/SearchHit.h"
#include "state/app/BrowserTab.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class AppSettingsStore;
class BookmarkStore;
class Clipboard;
class FileOpener;
class FileOperations;
class FileSystemService;
class FolderSettingsStore;
class TagStore;
class UuidSource;
class ViewOptionsStore;
class VisitHistoryStore;

// The root of the browser window: the tabs, which one is active, the panel
// flags, the colour tags, and the stores every tab shares. The file
// operations on marked items (fileOperations) act on these tabs, so that a
// changed path reaches every navigator and store. GUI thread only.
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
    const Stores &stores() const { return m_stores; }

    // Opens a tab at the folder (else the active tab's, else home), records
    // the visit and makes the tab active; the marks of the tab that was
    // active are cleared. The folder is listed by whoever shows the tab. A
    // folder whose name is not valid UTF-8 opens no tab: the active tab's
    // navigator refuses it (Navigator::refusesUndecodableFolder). Whether a
    // tab was opened.
    bool addTab(const std::optional<QString> &folder = std::nullopt);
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

    // The operations that change files on the marked items of the active
    // tab, and the carrying of the paths they change.
    FileOperations &fileOperations() const { return *m_fileOperations; }

Q_SIGNALS:
    // On every change of the list: added, closed, reordered. The active
    // index already names the tab that is active after the change; its own
    // signal follows when it moved.
    void tabsChanged();
    void activeTabIndexChanged(qsizetype index);
    void helpPanelVisibleChanged(bool visible);
    void thumbnailPanelVisibleChanged(bool visible);
    void thumbnailPanelWidthChanged(double width);

private:
    void setActiveTabIndex(qsizetype index);
    void announceTabs(qsizetype activeIndex);
    std::unique_ptr<BrowserTab> makeTab(const QString &folder);
    void giveTagContext(Navigator &navigator) const;
    void clearActiveMarks();

    std::vector<std::unique_ptr<BrowserTab>> m_tabs;
    qsizetype m_activeTabIndex = 0;
    bool m_isHelpPanelVisible = true;
    bool m_isThumbnailPanelVisible = false;
    double m_thumbnailPanelWidth = 280;
    NavigatorFactory m_navigatorFactory;
    QString m_homePath;
    UuidSource &m_uuids;
    Stores m_stores;
    // Last, so that it is destroyed first: it waits for the running file
    // step, and what follows one uses the tabs.
    std::unique_ptr<FileOperations> m_fileOperations;
};
