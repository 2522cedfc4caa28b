#pragma once

#include "model/files/FileItem.h"
#include "model/files/PathMapping.h"
#include "model/settings/FolderSettings.h"
#include "platform/watching/DirectoryChange.h"
#include "services/desktop/FileOpener.h"
#include "state/navigation/NavigatorListing.h"
#include "state/navigation/NavigatorLoadError.h"
#include "state/navigation/ViewSelection.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

class Clipboard;
class FileSystemService;
class FolderSettingsStore;
class ViewOptionsStore;
class VisitRecording;

// The model of one tab's folder view: the folder shown, the way back and
// forward, the filter, and the folder's view settings. It owns the folder's
// listing (listing()) and what the view shows of it and the user picked in
// it: display list, groupings, selection, cursor, anchor and marks (view()).
// Lives on the GUI thread.
//
// Paths are absolute and standardized; item ids are the paths exactly as the
// listing gave them. Where items are matched by path (a reload, a cursor set
// from outside, renames and deletions) their NFC forms are compared.
//
// The navigator lists its own folder: every change of the folder (navigate,
// goBack, goForward, goToParent, openSelection on a folder, remapPaths,
// removePaths) or of the visibility of dot files schedules a listing on the
// worker thread, started once control returns to the event loop unless a
// listing was started in between. Nothing is listed before the first such
// change or reload.
//
// Every property has a getter and a `...Changed` signal; the selection, the
// cursor, the anchor and the marks are the view's, read and followed there.
// Assigning a whole value emits only when it differs from the old one; the
// in-place edits (navigate's history, the rewrites of remapPaths) emit
// whenever they edit, also when the result looks the same.
class Navigator : public QObject {
    Q_OBJECT

public:
    // The services and stores must outlive the navigator. Without a
    // folder-settings store the navigator keeps its own settings
    // (localSettings); without a view-options store it sorts by those and
    // never groups; without a visit recorder it records nothing.
    Navigator(const QString &folder, FileSystemService &fileSystem, FileOpener &fileOpener,
              Clipboard &clipboard, FolderSettingsStore *folderSettingsStore = nullptr,
              VisitRecording *visitRecorder = nullptr, ViewOptionsStore *viewOptionsStore = nullptr,
              QObject *parent = nullptr);
    ~Navigator() override;

    // The folder's listing, and the view of it.
    const NavigatorListing &listing() const { return *m_listing; }
    ViewSelection &view() { return *m_view; }
    const ViewSelection &view() const { return *m_view; }

    // --- Properties -------------------------------------------------------

    const QString &currentPath() const { return m_currentPath; }
    // The last successful listing, in the listing's order; empty after a
    // failure.
    const QList<FileItem> &items() const { return m_listing->catalog().items(); }
    // The position in items() of the item whose id is exactly `id`; a lookup
    // in an index made with the listing.
    std::optional<qsizetype> positionOf(const QString &id) const
    {
        return m_listing->catalog().positionOf(id);
    }
    const std::optional<NavigatorLoadError> &loadError() const { return m_listing->loadError(); }
    // Moves by one each time a listing result (success or failure) is applied.
    quint64 itemsGeneration() const { return m_listing->itemsGeneration(); }
    double scrollOffset() const { return m_scrollOffset; }
    void setScrollOffset(double offset);
    // The address bar's filter field is active.
    bool isSearchActive() const { return m_isSearchActive; }
    void setSearchActive(bool active);
    const QString &filterQuery() const { return m_filterQuery; }
    // A different text also clears the cursor, the selection and the anchor;
    // the marks stay.
    void setFilterQuery(const QString &query);
    // The folders visited in this tab, oldest first; never empty.
    const QStringList &history() const { return m_history; }
    int historyIndex() const { return m_historyIndex; }
    // Restores a saved history. An empty list is ignored and the index is
    // clamped into it, so back and forward always land on an entry.
    void setHistory(const QStringList &history, int index);
    // The settings used when no folder-settings store is attached.
    const FolderSettings &localSettings() const { return m_localSettings; }
    // Set by the owning tab while it is pinned: the folder cannot change
    // through navigation, but still follows renames and deletions.
    bool isNavigationLocked() const { return m_isNavigationLocked; }
    void setNavigationLocked(bool locked);
    // The clipboard this navigator copies paths to; the pane's other copy
    // commands (a breadcrumb's path) use the same one.
    Clipboard &clipboard() const { return m_clipboard; }

    // --- Loading and navigation ----------------------------------------------

    // Lists currentPath on this thread and applies the result: the items and
    // load error, the marks that still name listed items, and the selection
    // carried over to the new items by path, else by NFC path (the cursor and
    // anchor are resolved again only when the selection changed). Never
    // throws.
    void reload();
    // As reload(), but the folder is listed on a worker thread (see
    // NavigatorListing).
    void reloadInBackground();
    // Whether a listing is scheduled or under way on the worker.
    bool isListing() const { return m_isListingScheduled || m_listing->isListing(); }
    // After a change in the folder: only the entries it names are looked at
    // again when it names them (see NavigatorListing::listChangeInBackground).
    void reloadInBackground(const DirectoryChange &change);
    // Lists the folder again on the worker with the cursor on `path` (an
    // item just made, a search hit): the cursor is set before the listing
    // arrives, which carries it over to the new items.
    void reloadInBackgroundSelecting(const QString &path);
    // Enters `folder`: the forward history is dropped and the folder appended.
    // Clears the search mode, filter, selection, marks and scroll offset, and
    // records the visit. While navigation is locked the folder stays, but the
    // folder shown is listed again (as after goBack and goForward).
    void navigate(const QString &folder);
    void goBack();
    void goForward();
    bool canGoForward() const;
    // Enters the parent folder; nothing at "/".
    void goToParent();

    // --- Folder settings ----------------------------------------------------

    // The settings in force for currentPath: the store's, else localSettings.
    FolderSettings effectiveFolderSettings() const;
    bool dotFilesVisible() const;
    // Flips the visibility of dot files for this folder and lists it again.
    void toggleHidden();
    // Keeps the file table's encoded column layout for this folder.
    void setColumnLayout(const std::optional<QByteArray> &layout);

    // --- Item actions -------------------------------------------------------

    // Enters the cursor folder (unless locked) or opens the cursor file with
    // its default application; a folder that cannot be entered (see
    // refusesUndecodableFolder) emits fileNotOpened, and so does a file that
    // is not handed to an application, at once or once the desktop answers
    // (never after the navigator is gone).
    void openSelection();
    // Puts on the clipboard the marked paths in display order, one per line,
    // when two or more are marked; else the cursor item's path; else the
    // folder's. Returns whether it did: false when a path was refused (see
    // refusesUndecodable), the clipboard then holding what it held.
    bool copyPath();
    // Puts the marked paths on the clipboard, in display order, one per line
    // (empty with nothing marked). Returns whether it did, as copyPath.
    bool copyMarkedPaths();
    // An item whose name is not valid UTF-8 can be neither opened nor named
    // in a copied path: the other program would reach another item, or none.
    // Such an item makes these actions do nothing but emit
    // undecodableItemRefused.
    //
    // The gate of every action that hands paths to another program, the
    // clipboard or the bookmarks: true, having emitted undecodableItemRefused,
    // when one of `paths` is not valid UTF-8.
    bool refusesUndecodable(const QStringList &paths);
    // A folder whose name is not valid UTF-8 cannot be listed, so it is not
    // entered: true, having emitted fileNotOpened with undecodableName, when
    // `folder` is one. The gate of every way into a folder the user picks
    // (Return, a bookmark, a visited folder), which otherwise would show the
    // folder's parent without a word.
    bool refusesUndecodableFolder(const QString &folder);
    // The cursor folder, else currentPath.
    QString terminalDirectory() const;
    // The cursor folder, the cursor file's folder, else currentPath.
    QString launchDirectory() const;

    // --- Paths changed elsewhere ----------------------------------------------

    // Carries the folder, history, selection and marks through renames and
    // moves (the first mapping whose `from` a path lies under decides). A
    // selected or marked item that left the folder shown is dropped. Returns
    // whether anything matched; items() keeps the old entries until the next
    // listing (one is scheduled when the folder shown moved).
    bool remapPaths(const QList<PathMapping> &mappings);
    // After deletions: drops covered paths from the selection and marks, and
    // moves the folder and history entries that were deleted to their nearest
    // surviving ancestor. Returns whether anything changed.
    bool removePaths(const QSet<QString> &deletedPaths);

Q_SIGNALS:
    // `path` was not opened or copied: its name is not valid UTF-8.
    void undecodableItemRefused(const QString &path);
    // The file at `path` was not handed to an application, for `reason`.
    void fileNotOpened(const QString &path, const FileOpenFailure &reason);
    void currentPathChanged(const QString &path);
    void itemsChanged(const QList<FileItem> &items);
    void loadErrorChanged(const std::optional<NavigatorLoadError> &error);
    void scrollOffsetChanged(double offset);
    void searchActiveChanged(bool active);
    void filterQueryChanged(const QString &query);
    void historyChanged(const QStringList &history);
    void historyIndexChanged(int index);
    void localSettingsChanged(const FolderSettings &settings);
    void navigationLockedChanged(bool locked);

private:
    NavigatorListing::Request listingRequest() const;
    DisplayKey displayKey() const;
    GroupKey groupKey() const;
    // Shows the listing of `folder`.
    void applyLoadResult(NavigatorListing::Result listing, const QString &folder);
    void keepCursorForLaterListing(const std::optional<QString> &cursorBefore);
    void enterHistoryEntry(int index);
    void leaveFolderView();
    void recordVisit();
    void storeFolderSettings(const FolderSettings &settings);
    // Lists the folder in the background once control returns to the event
    // loop, unless a listing starts after the last change of folder: a change
    // followed at once by a listing of the caller's lists it once, and a
    // listing between two changes never stands in for the second.
    void scheduleListing();

    // Assigns and emits `changed` only when the value differs; true then.
    template<typename T, typename Signal>
    bool assignIfChanged(T &field, const T &value, Signal changed);
    void assignCurrentPath(const QString &path);
    void assignHistoryIndex(int index);

    FileOpener &m_fileOpener;
    Clipboard &m_clipboard;
    FolderSettingsStore *m_folderSettingsStore;
    VisitRecording *m_visitRecorder;
    ViewOptionsStore *m_viewOptionsStore;

    QString m_currentPath;
    double m_scrollOffset = 0;
    bool m_isSearchActive = false;
    QString m_filterQuery;
    QStringList m_history;
    int m_historyIndex = 0;
    FolderSettings m_localSettings;
    bool m_isNavigationLocked = false;
    // Whether scheduleListing's call is queued, and how many listings had
    // started at the last change of folder.
    bool m_isListingScheduled = false;
    quint64 m_listingsAtChange = 0;
    // The cursor a listing lacked while a later one was still coming: an
    // item made or renamed a moment ago that the listing read before.
    std::optional<QString> m_cursorAwaitingListing;

    // The view reads the listing: it goes first.
    std::unique_ptr<NavigatorListing> m_listing;
    std::unique_ptr<ViewSelection> m_view;
};
