/*
 * Keeps one tab's folder navigation: the current folder, its back and forward history, the filter
 * query, search and lock state, and the folder settings. A NavigatorListing reads folders, and a
 * ViewSelection holds the shown rows, cursor, selection and marks. Both are built with callbacks
 * into the navigator, and a finished listing comes back through applyLoadResult, which carries the
 * selection and marks over to the new items. Navigation, settings changes and paths moved or
 * deleted elsewhere edit the path and history, then queue a background listing through
 * scheduleListing.
 */
#include "state/navigation/Navigator.h"

#include "model/basics/Text.h"
#include "model/files/Paths.h"
#include "model/lists/VisitRecording.h"
#include "platform/files/NativeName.h"
#include "services/desktop/Clipboard.h"
#include "services/desktop/FileOpener.h"
#include "services/stores/FolderSettingsStore.h"
#include "state/app/ViewOptionsStore.h"

#include <QPointer>

#include <algorithm>
#include <utility>

namespace {

QStringList idsOf(const QList<FileItem> &items)
{
    QStringList ids;
    ids.reserve(items.size());
    for (const FileItem &item : items)
        ids.append(item.id());
    return ids;
}

// A deleted path's nearest ancestor that was not deleted itself; the topmost
// ancestor when all were, the path itself when it has none.
QString survivorOf(const QString &path, const QSet<QString> &deletedPaths)
{
    // Walks up one parent at a time and stops at the first ancestor not covered. Example: for
    // /a/b/c with /a/b deleted, /a/b is covered, so the walk goes on to /a, which is not, and /a
    // is returned.
    QString candidate = path;
    for (std::optional<QString> parent = parentPath(path); parent; parent = parentPath(*parent)) {
        candidate = *parent;
        if (!isPathCovered(candidate, deletedPaths, PathComparison::canonical))
            break;
    }
    return candidate;
}

}  // namespace

// The history starts with the standardized folder as its only entry. The listing's callbacks
// capture this, and m_view is built from *m_listing, so m_listing has to be initialized before it.
Navigator::Navigator(const QString &folder, FileSystemService &fileSystem, FileOpener &fileOpener,
                     Clipboard &clipboard, FolderSettingsStore *folderSettingsStore,
                     VisitRecording *visitRecorder, ViewOptionsStore *viewOptionsStore,
                     QObject *parent)
    : QObject(parent)
    , m_fileOpener(fileOpener)
    , m_clipboard(clipboard)
    , m_folderSettingsStore(folderSettingsStore)
    , m_visitRecorder(visitRecorder)
    , m_viewOptionsStore(viewOptionsStore)
    , m_currentPath(standardizedPath(folder))
    , m_history {m_currentPath}
    , m_listing(std::make_unique<NavigatorListing>(
          fileSystem, [this] { return listingRequest(); },
          [this](NavigatorListing::Result listing, const QString &listed) {
              applyLoadResult(std::move(listing), listed);
          }))
    , m_view(std::make_unique<ViewSelection>(
          *m_listing, [this] { return displayKey(); }, [this] { return groupKey(); }))
{ }

Navigator::~Navigator() = default;

template<typename T, typename Signal>
bool Navigator::assignIfChanged(T &field, const T &value, Signal changed)
{
    // Returns whether the value changed. The signal gets the new value only in that case, so
    // setting a property to its current value emits nothing.
    if (field == value)
        return false;
    field = value;
    Q_EMIT(this->*changed)(field);
    return true;
}

// --- Properties ---------------------------------------------------------------

void Navigator::setScrollOffset(double offset)
{
    assignIfChanged(m_scrollOffset, offset, &Navigator::scrollOffsetChanged);
}

void Navigator::setSearchActive(bool active)
{
    assignIfChanged(m_isSearchActive, active, &Navigator::searchActiveChanged);
}

void Navigator::setFilterQuery(const QString &query)
{
    // The cursor may now be filtered out; the marks are a separate choice.
    // Dropped first, so that the rows of the new query have no cursor or
    // selection to carry over.
    if (query == m_filterQuery)
        return;
    m_view->select(std::nullopt);
    assignIfChanged(m_filterQuery, query, &Navigator::filterQueryChanged);
}

void Navigator::setHistory(const QStringList &history, int index)
{
    // An empty history is ignored, so the clamp below always has a valid range. With three
    // entries, index 7 becomes 2 and index -1 becomes 0.
    if (history.isEmpty())
        return;
    QStringList standardized;
    standardized.reserve(history.size());
    for (const QString &entry : history)
        standardized.append(standardizedPath(entry));
    if (standardized != m_history) {
        m_history = std::move(standardized);
        Q_EMIT historyChanged(m_history);
    }
    assignHistoryIndex(std::clamp(index, 0, int(m_history.size()) - 1));
}

void Navigator::setNavigationLocked(bool locked)
{
    assignIfChanged(m_isNavigationLocked, locked, &Navigator::navigationLockedChanged);
}

// --- Loading and navigation -------------------------------------------------------

NavigatorListing::Request Navigator::listingRequest() const
{
    return {m_currentPath, dotFilesVisible(), displayKey(), groupKey()};
}

DisplayKey Navigator::displayKey() const
{
    // The items generation ties the key to one listing, so a key made for older items does not
    // compare equal. Sort key and direction come from the shared view options when a store is
    // given, otherwise from this tab's local settings.
    DisplayKey key {m_listing->itemsGeneration(), m_filterQuery, SortKey::name,
                    SortDirection::ascending};
    if (m_viewOptionsStore) {
        key.sortKey = m_viewOptionsStore->options().sortKey;
        key.sortDirection = m_viewOptionsStore->options().sortDirection;
    } else {
        key.sortKey = m_localSettings.sortKey;
        key.sortDirection = m_localSettings.sortDirection;
    }
    return key;
}

GroupKey Navigator::groupKey() const
{
    return m_viewOptionsStore ? m_viewOptionsStore->options().groupKey : GroupKey::none;
}

void Navigator::reload()
{
    m_listing->listNow();
}

void Navigator::reloadInBackground()
{
    m_listing->listInBackground();
}

void Navigator::reloadInBackground(const DirectoryChange &change)
{
    m_listing->listChangeInBackground(change.names, change.wholeFolder);
}

void Navigator::reloadInBackgroundSelecting(const QString &path)
{
    reloadInBackground();
    // The path is selected right after the listing is requested, and applyLoadResult later carries
    // that selection over by path or by key.
    m_view->select(path);
}

void Navigator::applyLoadResult(NavigatorListing::Result listing, const QString &folder)
{
    // The selection carried over: by path, else by NFC key, so a name stored
    // decomposed on disk keeps its composed selection. Only when that changes
    // the selection is the order shown until now needed, to place the cursor.
    const QSet<QString> &selectionBefore = m_view->selectionIDs();
    // The new set holds each id as the new listing spells it, and an id found neither way is
    // dropped. selectionBefore refers to the view's own set, and it is read only before the view
    // changes below.
    QSet<QString> selection;
    for (const QString &id : selectionBefore) {
        std::optional<qsizetype> position = listing.catalog.positionOf(id);
        if (!position)
            position = listing.catalog.firstPositionWithKey(itemKey(id));
        if (position)
            selection.insert(listing.catalog.items().at(*position).id());
    }
    // Read here, before adoptDisplay replaces the rows this order comes from. It is an empty list
    // when the selection carried over unchanged.
    const QStringList orderBefore
        = selection == selectionBefore ? QStringList() : m_view->untaggedVisibleIDs();

    // Worked out before swapIn takes the new catalog. The listing's own comparison is used only
    // when it was made against the generation shown now; otherwise the two item lists are compared
    // whole.
    const bool itemsDiffer
        = listing.differs && listing.comparedGeneration == m_listing->itemsGeneration()
        ? *listing.differs
        : listing.catalog.items() != items();
    // The old catalog comes back from swapIn. It is handed to discard along with what adoptDisplay
    // returns, once the view has taken the new display and grouping.
    ItemCatalog replaced = m_listing->swapIn(listing, folder);
    m_listing->discard(
        std::move(replaced),
        m_view->adoptDisplay(std::move(listing.display), std::move(listing.grouping)));
    if (itemsDiffer)
        Q_EMIT itemsChanged(items());
    if (listing.error != loadError()) {
        m_listing->setLoadError(listing.error);
        Q_EMIT loadErrorChanged(loadError());
    }

    // Marks must name a listed item exactly.
    QSet<QString> marks;
    // Unlike the selection, marks get no fallback by key.
    for (const QString &id : m_view->markedItemIDs()) {
        if (positionOf(id))
            marks.insert(id);
    }
    m_view->setMarks(marks);
    // Read before applyFocusAfterReload moves the cursor, so the cursor as it stood before this
    // listing can be kept for a later one.
    const std::optional<QString> cursorBefore = m_view->storedSelectedItemID();
    m_view->applyFocusAfterReload(selection, orderBefore);
    keepCursorForLaterListing(cursorBefore);
}

// There are three cases. A cursor awaited from an earlier listing that is now listed becomes the
// only selection. A cursor this listing lost is remembered while another listing is still running.
// With no listing running, the wait ends.
void Navigator::keepCursorForLaterListing(const std::optional<QString> &cursorBefore)
{
    // A listing read before an item was made or renamed lacks it, and would
    // move the cursor off the item the user was just put on; the listing
    // asked for after the change puts it back.
    if (m_cursorAwaitingListing && positionOf(*m_cursorAwaitingListing)) {
        m_view->selectOnly(*m_cursorAwaitingListing);
        m_cursorAwaitingListing.reset();
    } else if (cursorBefore && !positionOf(*cursorBefore) && m_listing->isListing()) {
        m_cursorAwaitingListing = cursorBefore;
    } else if (!m_listing->isListing()) {
        m_cursorAwaitingListing.reset();
    }
}

void Navigator::scheduleListing()
{
    // Several changes before the queued call runs produce a single listing. The count is refreshed
    // on every call, even when a call is already queued, and the queued call lists only if no
    // listing started since the last change; a reload() in between leaves it nothing to do. It is
    // queued with this as context, so it does not run once the navigator is gone.
    m_listingsAtChange = m_listing->startedCount();
    if (m_isListingScheduled)
        return;
    m_isListingScheduled = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_isListingScheduled = false;
            if (m_listingsAtChange == m_listing->startedCount())
                reloadInBackground();
        },
        Qt::QueuedConnection);
}

void Navigator::navigate(const QString &folder)
{
    // Also when a pinned tab refuses to move: the folder shown is fresh.
    scheduleListing();
    if (m_isNavigationLocked)
        return;
    // Clears the filter, the search and any cursor awaited from the folder being left.
    leaveFolderView();
    // Navigating from an earlier entry drops the forward entries. Example: history [a,b,c] at
    // index 0, navigating to d, gives [a,d].
    if (m_historyIndex < m_history.size() - 1)
        m_history.erase(m_history.begin() + m_historyIndex + 1, m_history.end());
    m_history.append(standardizedPath(folder));
    Q_EMIT historyChanged(m_history);
    assignHistoryIndex(int(m_history.size()) - 1);
    assignCurrentPath(m_history.last());
    m_view->select(std::nullopt);
    setScrollOffset(0);
    m_view->setMarks({});
    recordVisit();
}

void Navigator::goBack()
{
    scheduleListing();
    // A locked tab, or the first entry, keeps the folder, though the listing queued above still
    // refreshes it.
    if (m_isNavigationLocked || m_historyIndex <= 0)
        return;
    enterHistoryEntry(m_historyIndex - 1);
}

void Navigator::goForward()
{
    scheduleListing();
    if (!canGoForward())
        return;
    enterHistoryEntry(m_historyIndex + 1);
}

bool Navigator::canGoForward() const
{
    return !m_isNavigationLocked && m_historyIndex >= 0 && m_historyIndex < m_history.size() - 1;
}

void Navigator::goToParent()
{
    if (const std::optional<QString> parent = parentPath(m_currentPath))
        navigate(*parent);
}

void Navigator::enterHistoryEntry(int index)
{
    // Unlike navigate, the scroll offset stays: the table restores it.
    leaveFolderView();
    assignHistoryIndex(index);
    assignCurrentPath(m_history.at(index));
    m_view->select(std::nullopt);
    m_view->setMarks({});
    recordVisit();
}

void Navigator::leaveFolderView()
{
    // An awaited cursor belongs to the folder being left and must not be applied to the next
    // folder's listing.
    m_cursorAwaitingListing.reset();
    setSearchActive(false);
    setFilterQuery(QString());
}

void Navigator::recordVisit()
{
    if (m_visitRecorder)
        m_visitRecorder->recordVisit(m_currentPath);
}

// --- Folder settings ------------------------------------------------------------

FolderSettings Navigator::effectiveFolderSettings() const
{
    // A store keeps settings per folder; without one, a single set of local settings applies to
    // every folder this navigator shows.
    if (m_folderSettingsStore)
        return m_folderSettingsStore->settingsForFolder(m_currentPath);
    return m_localSettings;
}

bool Navigator::dotFilesVisible() const
{
    return effectiveFolderSettings().dotFilesVisible;
}

void Navigator::toggleHidden()
{
    FolderSettings settings = effectiveFolderSettings();
    settings.dotFilesVisible = !settings.dotFilesVisible;
    storeFolderSettings(settings);
    // Dot-file visibility is part of the listing request, so the folder is listed again. A column
    // layout change, below, queues no listing.
    scheduleListing();
}

void Navigator::setColumnLayout(const std::optional<QByteArray> &layout)
{
    FolderSettings settings = effectiveFolderSettings();
    settings.columnLayout = layout;
    storeFolderSettings(settings);
}

void Navigator::storeFolderSettings(const FolderSettings &settings)
{
    if (m_folderSettingsStore) {
        m_folderSettingsStore->setSettings(settings, m_currentPath);
        return;
    }
    assignIfChanged(m_localSettings, settings, &Navigator::localSettingsChanged);
}

// --- Item actions -----------------------------------------------------------------

void Navigator::openSelection()
{
    const std::optional<FileItem> item = m_view->cursorItem();
    if (!item)
        return;
    // A folder is entered in this tab rather than opened. An undecodable folder name is reported
    // as a failure to open instead.
    if (item->isDirectory) {
        if (!refusesUndecodableFolder(item->url))
            navigate(item->url);
        return;
    }
    if (refusesUndecodable({item->url}))
        return;
    // The opener may answer after this tab has closed.
    m_fileOpener.open(
        item->url,
        [self = QPointer<Navigator>(this), path = item->url](const FileOpenFailure &reason) {
            // The QPointer is null once the navigator is destroyed, so a late answer emits
            // nothing.
            if (self)
                Q_EMIT self->fileNotOpened(path, reason);
        });
}

bool Navigator::copyPath()
{
    // Two or more marks copy every marked item's id, one per line. With one mark or none, the
    // cursor's item is copied, or the current folder when there is no cursor.
    if (m_view->markedItemIDs().size() >= 2)
        return copyMarkedPaths();
    const std::optional<FileItem> item = m_view->cursorItem();
    const QString path = item ? item->url : m_currentPath;
    if (refusesUndecodable({path}))
        return false;
    m_clipboard.copy(path);
    return true;
}

bool Navigator::copyMarkedPaths()
{
    const QStringList paths = idsOf(m_view->markedItems());
    if (refusesUndecodable(paths))
        return false;
    m_clipboard.copy(paths.join(QLatin1Char('\n')));
    return true;
}

bool Navigator::refusesUndecodable(const QStringList &paths)
{
    // Only the first undecodable path is reported, and the callers then copy or open nothing.
    const auto undecodable = std::find_if(paths.cbegin(), paths.cend(), [](const QString &path) {
        return NativeName::isUndecodable(path);
    });
    if (undecodable == paths.cend())
        return false;
    Q_EMIT undecodableItemRefused(*undecodable);
    return true;
}

bool Navigator::refusesUndecodableFolder(const QString &folder)
{
    if (!NativeName::isUndecodable(folder))
        return false;
    Q_EMIT fileNotOpened(folder, FileOpenFailure::undecodableName());
    return true;
}

QString Navigator::terminalDirectory() const
{
    const std::optional<FileItem> item = m_view->cursorItem();
    return item && item->isDirectory ? item->url : m_currentPath;
}

QString Navigator::launchDirectory() const
{
    const std::optional<FileItem> item = m_view->cursorItem();
    if (!item)
        return standardizedPath(m_currentPath);
    if (item->isDirectory)
        return standardizedPath(item->url);
    // A file gives its parent folder, or its own path when it has no parent.
    return standardizedPath(parentPath(item->url).value_or(item->url));
}

// --- Paths changed elsewhere --------------------------------------------------
bool Navigator::remapPaths(const QList<PathMapping> &mappings)
{
    if (mappings.isEmpty())
        return false;
    bool changed = false;

    if (const std::optional<QString> moved
        = remappedPath(standardizedPath(m_currentPath), mappings)) {
        assignCurrentPath(*moved);
        scheduleListing();
        changed = true;
    }

    bool historyEdited = false;
    for (QString &entry : m_history) {
        if (const std::optional<QString> moved = remappedPath(standardizedPath(entry), mappings)) {
            entry = *moved;
            historyEdited = true;
        }
    }
    if (historyEdited) {
        Q_EMIT historyChanged(m_history);
        changed = true;
    }

    // A selected or marked item follows its new path while it stays in the
    // folder shown; one that moved elsewhere can no longer be seen or acted on.
    const QString shown = standardizedPath(m_currentPath);
    // shown is read after the current path was remapped, so items that moved along with the shown
    // folder stay. Example: with /a moved to /b, the selected /a/x becomes /b/x, whose parent /b
    // is the folder now shown.
    const auto remapIds = [&](const QSet<QString> &ids, bool &matched) {
        QSet<QString> result;
        for (const QString &id : ids) {
            const std::optional<QString> moved = remappedPath(standardizedPath(id), mappings);
            // Ids that no mapping touches are kept unchanged; matched only reports that some id
            // moved.
            if (!moved) {
                result.insert(id);
                continue;
            }
            matched = true;
            if (textEquals(parentPath(*moved).value_or(QString()), shown))
                result.insert(*moved);
        }
        return result;
    };

    bool selectionMatched = false;
    const QSet<QString> selection = remapIds(m_view->selectionIDs(), selectionMatched);
    if (selectionMatched) {
        m_view->applyFocusAfterReload(selection, m_view->untaggedVisibleIDs());
        changed = true;
    }
    bool marksMatched = false;
    const QSet<QString> marks = remapIds(m_view->markedItemIDs(), marksMatched);
    if (marksMatched) {
        m_view->setMarks(marks);
        changed = true;
    }
    return changed;
}

bool Navigator::removePaths(const QSet<QString> &deletedPaths)
{
    bool changed = false;
    // Paths are standardized and compared canonically against the deleted set, the same comparison
    // survivorOf uses.
    const auto covered = [&deletedPaths](const QString &path) {
        return isPathCovered(standardizedPath(path), deletedPaths, PathComparison::canonical);
    };

    if (covered(m_currentPath)) {
        assignCurrentPath(survivorOf(standardizedPath(m_currentPath), deletedPaths));
        scheduleListing();
        changed = true;
    }

    bool historyEdited = false;
    for (QString &entry : m_history) {
        if (covered(entry)) {
            entry = survivorOf(standardizedPath(entry), deletedPaths);
            historyEdited = true;
        }
    }
    if (historyEdited) {
        Q_EMIT historyChanged(m_history);
        changed = true;
    }

    const auto surviving = [&covered](const QSet<QString> &ids) {
        QSet<QString> kept;
        for (const QString &id : ids) {
            if (!covered(id))
                kept.insert(id);
        }
        return kept;
    };
    const QSet<QString> selection = surviving(m_view->selectionIDs());
    // The filtered set can only be smaller, so a drop in size means some selected id was deleted.
    if (selection.size() < m_view->selectionIDs().size()) {
        m_view->applyFocusAfterReload(selection, m_view->untaggedVisibleIDs());
        changed = true;
    }
    const QSet<QString> marks = surviving(m_view->markedItemIDs());
    if (marks.size() < m_view->markedItemIDs().size()) {
        m_view->setMarks(marks);
        changed = true;
    }
    return changed;
}

// --- Guarded assignments ----------------------------------------------------------

void Navigator::assignCurrentPath(const QString &path)
{
    assignIfChanged(m_currentPath, path, &Navigator::currentPathChanged);
}

void Navigator::assignHistoryIndex(int index)
{
    assignIfChanged(m_historyIndex, index, &Navigator::historyIndexChanged);
}
