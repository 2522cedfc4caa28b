#pragma once

#include "model/files/FileGroup.h"
#include "model/files/FileItem.h"
#include "model/files/PathMapping.h"
#include "model/files/SortKey.h"
#include "model/settings/FolderSettings.h"
#include "platform/watching/DirectoryChange.h"
#include "state/navigation/ItemCatalog.h"
#include "state/navigation/NavigatorLoadError.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

class Clipboard;
class SerialExecutor;
class FileOpener;
class FileSystemService;
class FolderSettingsStore;
class TagStore;
class ViewOptionsStore;
class VisitRecording;

// The model of one tab's folder view: the folder shown, its last listing, the
// way back and forward, the filter, the selection with its cursor and anchor,
// the marks, and the folder's view settings. Lives on the GUI thread.
//
// Paths are absolute and standardized; item ids are the paths exactly as the
// listing gave them. Where items are matched by path (a reload, a cursor set
// from outside, renames and deletions) their NFC forms are compared.
//
// The navigator never lists a folder by itself: whoever changes the folder
// (navigate, goBack, goForward, goToParent, openSelection on a folder,
// remapPaths, removePaths) or the visibility of dot files calls reload()
// afterwards.
//
// Every property has a getter and a `...Changed` signal. Assigning a whole
// value emits only when it differs from the old one; the in-place edits
// (navigate's history, toggleMark, toggleMarksForSelection, the rewrites of
// remapPaths) emit whenever they edit, also when the result looks the same.
// Where one operation changes the selection, anchor and cursor together they
// change (and signal) in that order; select() moves the cursor first.
class Navigator : public QObject {
    Q_OBJECT

public:
    // Each item's tag for grouping by tag: `lookup` answers for one item id
    // (none when untagged; an empty function tags nothing). `generation`,
    // when given, names the state of the tags `lookup` answers from and must
    // move whenever an answer may change: the navigator then keeps the
    // tag-grouped order until the generation, the palette or the display list
    // changes, instead of asking for the tag of every item on each cursor
    // step. Without a generation each call asks afresh.
    struct TagLookup {
        FileGroup::TagLookup lookup;
        std::optional<quint64> generation;

        TagLookup() = default;
        template<typename Function>
        requires std::is_constructible_v<FileGroup::TagLookup, Function>
        TagLookup(Function function, std::optional<quint64> tagsGeneration = std::nullopt)
            : lookup(std::move(function))
            , generation(tagsGeneration)
        { }
    };

    // The tags of `tags` (which must outlive the lookup) with its generation.
    static TagLookup tagLookupOf(const TagStore &tags);

    // The services and stores must outlive the navigator. Without a
    // folder-settings store the navigator keeps its own settings
    // (localSettings); without a view-options store it sorts by those and
    // never groups; without a visit recorder it records nothing. Nothing is
    // listed until reload().
    Navigator(const QString &folder, FileSystemService &fileSystem, FileOpener &fileOpener,
              Clipboard &clipboard, FolderSettingsStore *folderSettingsStore = nullptr,
              VisitRecording *visitRecorder = nullptr, ViewOptionsStore *viewOptionsStore = nullptr,
              QObject *parent = nullptr);
    ~Navigator() override;

    // --- Properties -------------------------------------------------------

    const QString &currentPath() const { return m_currentPath; }
    // The last successful listing, in the listing's order; empty after a
    // failure.
    const QList<FileItem> &items() const { return m_catalog.items(); }
    // The position in items() of the item whose id is exactly `id`; a lookup
    // in an index made with the listing.
    std::optional<qsizetype> positionOf(const QString &id) const
    {
        return m_catalog.positionOf(id);
    }
    const std::optional<NavigatorLoadError> &loadError() const { return m_loadError; }
    const QSet<QString> &selectionIDs() const { return m_selectionIDs; }
    const std::optional<QString> &anchorItemID() const { return m_anchorItemID; }
    // The cursor: the item the keyboard acts on.
    const std::optional<QString> &storedSelectedItemID() const { return m_storedSelectedItemID; }
    double scrollOffset() const { return m_scrollOffset; }
    void setScrollOffset(double offset);
    // The address bar's filter field is active.
    bool isSearchActive() const { return m_isSearchActive; }
    void setSearchActive(bool active);
    const QString &filterQuery() const { return m_filterQuery; }
    // A different text also clears the cursor, the selection and the anchor;
    // the marks stay.
    void setFilterQuery(const QString &query);
    // The targets of the multi-item file operations.
    const QSet<QString> &markedItemIDs() const { return m_markedItemIDs; }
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
    // The clipboard this navigator copies paths to; the pane's other copy
    // commands (a breadcrumb's path) use the same one.
    Clipboard &clipboard() const { return m_clipboard; }
    void setNavigationLocked(bool locked);
    // Moves by one each time a listing result (success or failure) is applied.
    quint64 itemsGeneration() const { return m_itemsGeneration; }

    // --- Loading and navigation ----------------------------------------------

    // Lists currentPath and applies the result: the items and load error, the
    // marks that still name listed items, and the selection carried over to
    // the new items by path, else by NFC path (the cursor and anchor are
    // resolved again only when the selection changed). Never throws.
    void reload();
    // As reload(), but the folder is listed on a worker thread, where the
    // listing's lookups and its display list in the current filter and sort
    // are made too: the GUI thread only swaps them in when they arrive, so a
    // folder of 100,000 items listed again and again (another program writing
    // into it) leaves the window responsive. A result for a folder no longer
    // shown, or older than the listing shown, is dropped; a listing still
    // queued behind a later one is skipped. Destroying the navigator waits
    // for a listing under way.
    void reloadInBackground();
    // After a change in the folder: as reloadInBackground, but when the
    // change names its entries, only those are looked at again on the worker
    // and the listing shown is patched with what differs (items added,
    // removed or replaced, placed into the sort orders it already has), so
    // another program writing into a folder of 100,000 items costs little
    // and shows soon. A change of the whole folder, a folder not listed yet or
    // shown with a load error, or whose last listing is of another folder,
    // lists it all again.
    void reloadInBackground(const DirectoryChange &change);
    // Enters `folder`: the forward history is dropped and the folder appended.
    // Clears the search mode, filter, selection, marks and scroll offset, and
    // records the visit. Ignored while navigation is locked.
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
    // Flips the visibility of dot files for this folder (then reload()).
    void toggleHidden();
    // Keeps the file table's encoded column layout for this folder.
    void setColumnLayout(const std::optional<QByteArray> &layout);

    // --- Item actions -------------------------------------------------------

    // Enters the cursor folder (unless locked) or opens the cursor file with
    // its default application.
    void openSelection();
    // Puts on the clipboard the marked paths in display order, one per line,
    // when two or more are marked; else the cursor item's path; else the
    // folder's.
    void copyPath();
    // Puts the marked paths on the clipboard, in display order, one per line
    // (empty with nothing marked).
    void copyMarkedPaths();
    // The cursor folder, else currentPath.
    QString terminalDirectory() const;
    // The cursor folder, the cursor file's folder, else currentPath.
    QString launchDirectory() const;

    // --- Paths changed elsewhere ----------------------------------------------

    // Carries the folder, history, selection and marks through renames and
    // moves (the first mapping whose `from` a path lies under decides). A
    // selected or marked item that left the folder shown is dropped. Returns
    // whether anything matched; items() keeps the old entries until reload().
    bool remapPaths(const QList<PathMapping> &mappings);
    // After deletions: drops covered paths from the selection and marks, and
    // moves the folder and history entries that were deleted to their nearest
    // surviving ancestor. Returns whether anything changed.
    bool removePaths(const QSet<QString> &deletedPaths);

    // --- Display list ---------------------------------------------------------

    // The items that match the filter, sorted by the sort key and direction in
    // force (the view options', else localSettings'); computed once per change
    // of the listing, filter or sort settings.
    QList<FileItem> displayItems() const;
    // The same list as positions into the listing, not copied.
    const DisplayList &displayList() const;
    // The ids of the display list as one set, made once per display list (the
    // listing's own set when nothing is filtered out): a selection of every
    // item shares it.
    const QSet<QString> &displayedIDs() const;
    // The display list in the order of the view options' groups (ungrouped
    // without a view-options store).
    QList<FileItem> visibleItems(const TagLookup &tagOf, const QStringList &paletteTagIDs) const;
    // The display list in the view options' groups, as the file table shows
    // it; one group holding every item (id and title empty) when the list is
    // not grouped, none when nothing is displayed. The grouping is kept until
    // the display list, the group key or, grouped by tag, the palette or the
    // lookup's generation changes, and the cursor and selection operations
    // walk the same grouping: showing a new grouping groups once, and the next
    // cursor step does not group again. A tag lookup without a generation is
    // grouped afresh on every call (see TagLookup).
    QList<FileGroup> visibleGroups(const TagLookup &tagOf, const QStringList &paletteTagIDs) const;
    // The same groups as positions into the display list, not copied.
    struct GroupedDisplay {
        DisplayList display;
        QList<FileGroup::Section> sections;
    };
    GroupedDisplay visibleSections(const TagLookup &tagOf, const QStringList &paletteTagIDs) const;
    // The ids of visibleItems() with no tags and an empty palette.
    QStringList untaggedVisibleIDs() const;

    // --- Selection, cursor and marks ----------------------------------------

    // The id of the loaded item `path` denotes: the item with exactly that id,
    // else the first whose NFC path is equal, else `path` itself.
    QString canonicalItemURL(const QString &path) const;
    // Puts the cursor on an item; outside the selection the selection and
    // anchor collapse to it, inside a multiple selection only the cursor
    // moves. None clears cursor, selection and anchor.
    void select(const std::optional<QString> &path);
    // Exactly this item selected, with cursor and anchor on it (no lookup).
    void selectOnly(const std::optional<QString> &path);
    // A selection made in the file table.
    void setSelection(const QSet<QString> &selection, const TagLookup &tagOf,
                      const QStringList &paletteTagIDs);
    // The re-focus after a reload or a path change: nothing happens when the
    // selection is unchanged; otherwise the cursor and anchor are resolved
    // again over `visibleOrder`.
    void applyFocusAfterReload(const QSet<QString> &selection, const QStringList &visibleOrder);
    // Shift+Down (+1) and Shift+Up (-1). False, changing nothing, at the ends.
    bool extendSelection(int step, const TagLookup &tagOf, const QStringList &paletteTagIDs);
    // Down on the last visible item goes to the first, Up on the first to the
    // last; false (and nothing changed) anywhere else.
    bool wrapCursorAtEdge(int step, const TagLookup &tagOf, const QStringList &paletteTagIDs);
    // The cursor to the next or previous visible item, wrapping at the ends.
    void selectNextVisible(const TagLookup &tagOf, const QStringList &paletteTagIDs);
    void selectPreviousVisible(const TagLookup &tagOf, const QStringList &paletteTagIDs);

    void clearMarks();
    void toggleMark(const QString &id);
    // Unmarks the selection when all of it is marked, else marks all of it.
    void toggleMarksForSelection();
    // Before a context-menu command: one target already marked keeps every
    // mark; one unmarked target becomes the only mark; several targets become
    // exactly the marks.
    void markForContextAction(const QSet<QString> &targets);
    // The marked loaded items in the order on screen (the display list), then
    // those the filter hides, in listing order.
    QList<FileItem> markedItems() const;

Q_SIGNALS:
    void currentPathChanged(const QString &path);
    void itemsChanged(const QList<FileItem> &items);
    void loadErrorChanged(const std::optional<NavigatorLoadError> &error);
    void selectionIDsChanged(const QSet<QString> &selection);
    void anchorItemIDChanged(const std::optional<QString> &anchor);
    void storedSelectedItemIDChanged(const std::optional<QString> &cursor);
    void scrollOffsetChanged(double offset);
    void searchActiveChanged(bool active);
    void filterQueryChanged(const QString &query);
    void markedItemIDsChanged(const QSet<QString> &marks);
    void historyChanged(const QStringList &history);
    void historyIndexChanged(int index);
    void localSettingsChanged(const FolderSettings &settings);
    void navigationLockedChanged(bool locked);

private:
    struct DisplayCacheKey {
        quint64 itemsGeneration = 0;
        QString filterQuery;
        SortKey sortKey = SortKey::name;
        SortDirection sortDirection = SortDirection::ascending;

        friend bool operator==(const DisplayCacheKey &, const DisplayCacheKey &) = default;
    };

    struct GroupingKey {
        DisplayCacheKey display;
        GroupKey group = GroupKey::none;
        // Only for a grouping by tag with a lookup.
        QStringList paletteTagIDs;
        quint64 tagsGeneration = 0;

        friend bool operator==(const GroupingKey &, const GroupingKey &) = default;
    };

    struct Grouping {
        GroupingKey key;
        // The display list, and its groups as positions into it.
        DisplayList display;
        QList<FileGroup::Section> sections;
        // The items' ids, groups flattened; made when first asked for, as a
        // single cursor step or a one-item selection needs none of them.
        mutable std::optional<QStringList> ids;
        // The items' display positions, groups flattened, and per position
        // in the listing its place among them (-1: not shown): integers,
        // made when first asked for, to place a few ids without reading the
        // id of every item.
        struct Places {
            std::vector<qsizetype> displayPositions;
            std::vector<qint32> placeOfListingPosition;
        };
        mutable std::optional<Places> places;

        const QStringList &visibleIDs() const;
        const Places &itemPlaces() const;
        QList<FileGroup> groups() const;
        // Whether `id` is shown, and the first and last item shown.
        bool contains(const QString &id) const;
        const FileItem *first() const;
        const FileItem *last() const;
    };

    struct Listing;
    struct ListingRequest;
    static Listing makeListing(FileSystemService &fileSystem, const ListingRequest &request);
    static Listing makePatchedListing(FileSystemService &fileSystem, const ListingRequest &request);
    // The display list (and grouping) of the request's view, made with the
    // catalog's lookups away from the GUI thread.
    static void prepareDisplay(Listing &listing, const ListingRequest &request);
    void postListing(ListingRequest request);
    void receiveListing(std::shared_ptr<Listing> listing, quint64 ticket, const QString &folder);
    DisplayCacheKey currentDisplayKey() const;
    // Shows the listing of `folder`.
    void applyLoadResult(Listing listing, const QString &folder);
    void enterHistoryEntry(int index);
    void leaveFolderView();
    void recordVisit();
    void storeFolderSettings(const FolderSettings &settings);
    std::optional<FileItem> cursorItem() const;
    GroupKey groupKey() const;
    QStringList visibleIDs(const TagLookup &tagOf, const QStringList &paletteTagIDs) const;
    // The grouping without tags (grouped by tag, every item is untagged).
    const Grouping &plainGrouping(GroupKey group) const;
    // The grouping by tag of a lookup with a generation.
    const Grouping &tagGrouping(const TagLookup &tagOf, const QStringList &paletteTagIDs) const;
    // The grouping `tagOf` and `paletteTagIDs` give for the current group
    // key; fresh (in `scratch`) when it cannot be kept.
    const Grouping &currentGrouping(const TagLookup &tagOf, const QStringList &paletteTagIDs,
                                    std::optional<Grouping> &scratch) const;
    void moveCursorWrapping(int step, const TagLookup &tagOf, const QStringList &paletteTagIDs);

    // Assigns and emits `changed` only when the value differs; true then.
    template<typename T, typename Signal>
    bool assignIfChanged(T &field, const T &value, Signal changed);
    void assignCurrentPath(const QString &path);
    void assignSelection(const QSet<QString> &selection);
    void assignAnchor(const std::optional<QString> &anchor);
    void assignCursor(const std::optional<QString> &cursor);
    void assignSelectionAnchorCursor(const QSet<QString> &selection,
                                     const std::optional<QString> &anchor,
                                     const std::optional<QString> &cursor);
    void assignMarks(const QSet<QString> &marks);
    void assignHistoryIndex(int index);

    FileSystemService &m_fileSystem;
    FileOpener &m_fileOpener;
    Clipboard &m_clipboard;
    FolderSettingsStore *m_folderSettingsStore;
    VisitRecording *m_visitRecorder;
    ViewOptionsStore *m_viewOptionsStore;

    QString m_currentPath;
    ItemCatalog m_catalog;
    std::optional<NavigatorLoadError> m_loadError;
    QSet<QString> m_selectionIDs;
    std::optional<QString> m_anchorItemID;
    std::optional<QString> m_storedSelectedItemID;
    double m_scrollOffset = 0;
    bool m_isSearchActive = false;
    QString m_filterQuery;
    QSet<QString> m_markedItemIDs;
    QStringList m_history;
    int m_historyIndex = 0;
    FolderSettings m_localSettings;
    bool m_isNavigationLocked = false;

    quint64 m_itemsGeneration = 0;
    // The folder the items were listed from: until a new folder's listing
    // arrives, the last folder's.
    QString m_listedFolder;
    // Counts listings started, so that a result that arrives after a newer
    // listing or a change of folder is dropped instead of shown. The worker
    // reads the shared copy (the last full listing asked for) to skip a
    // listing, or a look at single entries, a later full listing overtook.
    quint64 m_loadTicket = 0;
    // The listing shown now; an older one that arrives later is dropped.
    quint64 m_appliedTicket = 0;
    std::shared_ptr<std::atomic<quint64>> m_latestTicket;
    // The thread of reloadInBackground, made on its first use; it also frees
    // replaced listings, which would take the GUI thread milliseconds.
    std::unique_ptr<SerialExecutor> m_lister;
    mutable DisplayList m_displayCache;
    // displayedIDs() of a filtered display list, and the key it was made for.
    mutable QSet<QString> m_displayedIDs;
    mutable std::optional<DisplayCacheKey> m_displayedIDsKey;
    mutable std::optional<DisplayCacheKey> m_displayCacheKey;
    // The display list grouped without tags, and grouped by tag for a lookup
    // with a generation. Every cursor step walks the visible order; grouping
    // 100,000 items (or asking for 100,000 tags) for each step would take
    // frames.
    mutable std::optional<Grouping> m_plainGrouping;
    mutable std::optional<Grouping> m_tagGrouping;
};
