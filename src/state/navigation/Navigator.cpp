#include "state/navigation/Navigator.h"

#include "model/basics/Text.h"
#include "model/files/Paths.h"
#include "model/lists/VisitRecording.h"
#include "model/operations/ErrorReason.h"
#include "platform/files/SysError.h"
#include "services/desktop/Clipboard.h"
#include "services/desktop/FileOpener.h"
#include "services/files/FileSystemService.h"
#include "services/logging/Log.h"
#include "services/scheduling/SerialExecutor.h"
#include "services/stores/FolderSettingsStore.h"
#include "services/stores/TagStore.h"
#include "state/app/ViewOptionsStore.h"
#include "state/navigation/SelectionFocus.h"
#include "state/navigation/SelectionRange.h"

#include <QHash>

#include <algorithm>
#include <numeric>
#include <utility>

namespace {

std::optional<QString> noTag(const QString &)
{
    return std::nullopt;
}

QStringList idsOf(const QList<FileItem> &items)
{
    QStringList ids;
    ids.reserve(items.size());
    for (const FileItem &item : items)
        ids.append(item.id());
    return ids;
}

// The sections of `group` over the display list; one section of every item
// when ungrouped, none for no items.
QList<FileGroup::Section> sectionsOf(const DisplayList &display, GroupKey group,
                                     const FileGroup::TagLookup &tagOf,
                                     const QStringList &paletteTagIDs)
{
    const FileGroup::ItemAt itemAt
        = [&display](qsizetype position) -> const FileItem & { return display.at(position); };
    switch (group) {
    case GroupKey::none:
        break;
    case GroupKey::tag:
        return FileGroup::sectionsByTag(display.size(), itemAt, tagOf, paletteTagIDs);
    case GroupKey::kind:
        return FileGroup::sectionsByKind(display.size(), itemAt);
    case GroupKey::directory:
        return FileGroup::sectionsByDirectory(display.size(), itemAt);
    }
    if (display.isEmpty())
        return {};
    std::vector<qsizetype> every(std::size_t(display.size()));
    std::iota(every.begin(), every.end(), 0);
    return {FileGroup::Section {QString(), QString(), std::move(every)}};
}

// A deleted path's nearest ancestor that was not deleted itself; the topmost
// ancestor when all were, the path itself when it has none.
QString survivorOf(const QString &path, const QSet<QString> &deletedPaths)
{
    QString candidate = path;
    for (std::optional<QString> parent = parentPath(path); parent; parent = parentPath(*parent)) {
        candidate = *parent;
        if (!isPathCovered(candidate, deletedPaths, PathComparison::canonical))
            break;
    }
    return candidate;
}

}  // namespace

Navigator::Navigator(const QString &folder, FileSystemService &fileSystem, FileOpener &fileOpener,
                     Clipboard &clipboard, FolderSettingsStore *folderSettingsStore,
                     VisitRecording *visitRecorder, ViewOptionsStore *viewOptionsStore,
                     QObject *parent)
    : QObject(parent)
    , m_fileSystem(fileSystem)
    , m_fileOpener(fileOpener)
    , m_clipboard(clipboard)
    , m_folderSettingsStore(folderSettingsStore)
    , m_visitRecorder(visitRecorder)
    , m_viewOptionsStore(viewOptionsStore)
    , m_currentPath(standardizedPath(folder))
    , m_history {m_currentPath}
{ }

Navigator::~Navigator()
{
    // The worker may be listing with this navigator's service: it ends first.
    m_lister.reset();
}

template<typename T, typename Signal>
bool Navigator::assignIfChanged(T &field, const T &value, Signal changed)
{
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
    if (assignIfChanged(m_filterQuery, query, &Navigator::filterQueryChanged))
        select(std::nullopt);
}

void Navigator::setHistory(const QStringList &history, int index)
{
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

// What reloadInBackground hands the worker: values only.
struct Navigator::ListingRequest {
    quint64 ticket = 0;
    std::shared_ptr<std::atomic<quint64>> latestTicket;
    QString folder;
    bool showHidden = false;
    DisplayCacheKey display;
    GroupKey group = GroupKey::none;
    QList<FileItem> shown;  // the items shown when the listing started
    quint64 shownGeneration = 0;
    // For a look at single entries: their names, and the listing shown (at
    // shownGeneration) to patch.
    QStringList entryNames;
    std::optional<ItemCatalog> base;
};

// A listing, with what could be made of it away from the GUI thread.
struct Navigator::Listing {
    ItemCatalog catalog;
    std::optional<NavigatorLoadError> error;
    // Whether the items differ from those shown at `comparedGeneration`.
    std::optional<bool> differs;
    quint64 comparedGeneration = 0;
    // The display list for the filter and sort of the key (its generation
    // is set when the listing is applied).
    std::optional<std::pair<DisplayCacheKey, DisplayList>> display;
    // That display list in the groups of the request's group key, unless
    // that needs the tags (and so the GUI thread).
    std::optional<Grouping> grouping;
    // A patch of the listing shown at comparedGeneration, made for these
    // entry names: it fits no other listing.
    std::optional<QStringList> patchedNames;
};

namespace {

// Lists a folder as the navigator shows it; the error instead of the items
// when that fails.
std::pair<QList<FileItem>, std::optional<NavigatorLoadError>>
listFolder(FileSystemService &fileSystem, const QString &folder, bool showHidden)
{
    try {
        return {fileSystem.listDirectory(folder, showHidden), std::nullopt};
    } catch (const SysError &failure) {
        return {{}, mapLoadError(failure)};
    } catch (const std::exception &failure) {
        ML_LOG(LogCategory::navigator, QString::fromLocal8Bit(failure.what()), LogLevel::error);
        return {{}, NavigatorLoadError::other(ErrorReason::of(0))};
    }
}

}  // namespace

void Navigator::reload()
{
    const QString folder = m_currentPath;
    const quint64 ticket = ++m_loadTicket;
    if (m_latestTicket)
        m_latestTicket->store(ticket);

    auto [listed, error] = listFolder(m_fileSystem, folder, dotFilesVisible());

    // A listing runs to its end on this thread, but should anything re-enter
    // while it runs (a nested event loop) and change the folder or start
    // another listing, this result belongs to a folder no longer shown.
    if (ticket != m_loadTicket || folder != m_currentPath)
        return;
    m_appliedTicket = ticket;
    applyLoadResult(Listing {ItemCatalog(std::move(listed)), std::move(error), {}, 0, {}, {}},
                    folder);
}

void Navigator::reloadInBackground()
{
    postListing({});
}

void Navigator::reloadInBackground(const DirectoryChange &change)
{
    // The names are of the folder shown now; the items may still be the
    // last folder's.
    if (change.wholeFolder || m_itemsGeneration == 0 || m_loadError
        || m_listedFolder != m_currentPath) {
        reloadInBackground();
        return;
    }
    if (change.names.isEmpty())
        return;
    ListingRequest request;
    request.entryNames = change.names;
    request.base = m_catalog.sortingCopy();
    postListing(std::move(request));
}

void Navigator::postListing(ListingRequest request)
{
    if (!m_lister) {
        m_lister = std::make_unique<SerialExecutor>();
        m_latestTicket = std::make_shared<std::atomic<quint64>>(m_loadTicket);
    }
    const bool patch = request.base.has_value();
    request.ticket = ++m_loadTicket;
    if (!patch)
        m_latestTicket->store(request.ticket);
    request.latestTicket = m_latestTicket;
    request.folder = m_currentPath;
    request.showHidden = dotFilesVisible();
    request.display = currentDisplayKey();
    request.group = groupKey();
    request.shown = m_catalog.items();
    request.shownGeneration = m_itemsGeneration;
    FileSystemService *fileSystem = &m_fileSystem;
    m_lister->post([this, fileSystem, patch, request = std::move(request)] {
        // A full listing queued behind this one makes it needless.
        const quint64 latest = request.latestTicket->load();
        if (patch ? latest > request.ticket : latest != request.ticket)
            return;
        auto listing = std::make_shared<Listing>(patch ? makePatchedListing(*fileSystem, request)
                                                       : makeListing(*fileSystem, request));
        // `this` is only named here: the navigator waits for this thread
        // before it goes, and a call posted to it then is dropped with it.
        QMetaObject::invokeMethod(
            this,
            [this, listing, ticket = request.ticket, folder = request.folder] {
                receiveListing(listing, ticket, folder);
            },
            Qt::QueuedConnection);
    });
}

void Navigator::receiveListing(std::shared_ptr<Listing> listing, quint64 ticket,
                               const QString &folder)
{
    const auto drop = [this, &listing] {
        m_lister->post([listing] {});  // freed there, not here
    };
    // A later listing already asked for is no reason to drop this one: while
    // another program keeps writing into the folder, each listing would be
    // overtaken and none ever shown.
    if (ticket <= m_appliedTicket || folder != m_currentPath) {
        drop();
        return;
    }
    if (listing->patchedNames) {
        if (listing->comparedGeneration != m_itemsGeneration) {
            // Another listing came first: the entries are looked at again
            // for the listing shown now.
            reloadInBackground(DirectoryChange {*listing->patchedNames, false});
            drop();
            return;
        }
        if (!listing->differs.value_or(true)) {
            drop();
            return;
        }
    }
    m_appliedTicket = ticket;
    applyLoadResult(std::move(*listing), folder);
}

Navigator::Listing Navigator::makeListing(FileSystemService &fileSystem,
                                          const ListingRequest &request)
{
    auto [listed, error] = listFolder(fileSystem, request.folder, request.showHidden);
    Listing listing;
    listing.differs = listed != request.shown;
    listing.comparedGeneration = request.shownGeneration;
    listing.catalog = ItemCatalog(std::move(listed));
    listing.error = std::move(error);
    prepareDisplay(listing, request);
    return listing;
}

void Navigator::prepareDisplay(Listing &listing, const ListingRequest &request)
{
    listing.catalog.prepare();
    const DisplayList display = listing.catalog.display(
        request.display.filterQuery, request.display.sortKey, request.display.sortDirection);
    listing.display = std::pair {request.display, display};
    // Grouping 100,000 items takes the GUI thread longer than a frame; the
    // generation in the key is set when the listing is applied.
    if (request.group != GroupKey::none && request.group != GroupKey::tag) {
        listing.grouping = Grouping {GroupingKey {request.display, request.group, {}, 0}, display,
                                     sectionsOf(display, request.group, noTag, {}), std::nullopt};
    }
}

Navigator::Listing Navigator::makePatchedListing(FileSystemService &fileSystem,
                                                 const ListingRequest &request)
{
    QList<FileItem> found;
    try {
        found = fileSystem.listEntries(request.folder, request.entryNames, request.showHidden);
    } catch (const std::exception &) {
        // The folder cannot be read: a full listing says why.
        return makeListing(fileSystem, request);
    }
    // What the named entries were, and what they are now; only those that
    // differ are replaced.
    const QSet<QString> names(request.entryNames.cbegin(), request.entryNames.cend());
    QHash<QString, const FileItem *> shownByName;
    for (const FileItem &item : request.base->items()) {
        if (names.contains(item.name))
            shownByName.insert(item.name, &item);
    }
    QHash<QString, const FileItem *> foundByName;
    for (const FileItem &item : std::as_const(found))
        foundByName.insert(item.name, &item);
    QSet<QString> removed;
    QList<FileItem> added;
    for (const QString &name : request.entryNames) {
        const FileItem *before = shownByName.value(name);
        const FileItem *now = foundByName.value(name);
        if (before && now && *before == *now)
            continue;
        if (before)
            removed.insert(before->id());
        if (now)
            added.append(*now);
    }

    Listing listing;
    listing.patchedNames = request.entryNames;
    listing.comparedGeneration = request.shownGeneration;
    listing.differs = !removed.isEmpty() || !added.isEmpty();
    if (!*listing.differs)
        return listing;
    listing.catalog = request.base->patched(removed, added);
    prepareDisplay(listing, request);
    return listing;
}

void Navigator::applyLoadResult(Listing listing, const QString &folder)
{
    m_listedFolder = folder;
    // The selection carried over: by path, else by NFC key, so a name stored
    // decomposed on disk keeps its composed selection. Only when that changes
    // the selection is the order shown until now needed, to place the cursor.
    QSet<QString> selection;
    for (const QString &id : std::as_const(m_selectionIDs)) {
        std::optional<qsizetype> position = listing.catalog.positionOf(id);
        if (!position)
            position = listing.catalog.firstPositionWithKey(itemKey(id));
        if (position)
            selection.insert(listing.catalog.items().at(*position).id());
    }
    const QStringList orderBefore
        = selection == m_selectionIDs ? QStringList() : untaggedVisibleIDs();

    const bool itemsDiffer = listing.differs && listing.comparedGeneration == m_itemsGeneration
        ? *listing.differs
        : listing.catalog.items() != m_catalog.items();
    ItemCatalog replaced = std::exchange(m_catalog, std::move(listing.catalog));
    DisplayList replacedDisplay = std::exchange(m_displayCache, {});
    m_displayCacheKey.reset();
    ++m_itemsGeneration;
    if (listing.display) {
        listing.display->first.itemsGeneration = m_itemsGeneration;
        m_displayCacheKey = listing.display->first;
        m_displayCache = std::move(listing.display->second);
    }
    if (m_lister) {
        // Freeing 100,000 items takes milliseconds the window can use.
        m_lister->post([replaced = std::move(replaced), display = std::move(replacedDisplay),
                        plain = std::move(m_plainGrouping), tagged = std::move(m_tagGrouping)] {});
        m_plainGrouping.reset();
        m_tagGrouping.reset();
    }
    if (listing.grouping && m_displayCacheKey) {
        listing.grouping->key.display = *m_displayCacheKey;
        m_plainGrouping = std::move(listing.grouping);
    }
    if (itemsDiffer)
        Q_EMIT itemsChanged(m_catalog.items());
    assignIfChanged(m_loadError, listing.error, &Navigator::loadErrorChanged);

    // Marks must name a listed item exactly.
    QSet<QString> marks;
    for (const QString &id : std::as_const(m_markedItemIDs)) {
        if (m_catalog.positionOf(id))
            marks.insert(id);
    }
    assignMarks(marks);
    applyFocusAfterReload(selection, orderBefore);
}

void Navigator::navigate(const QString &folder)
{
    if (m_isNavigationLocked)
        return;
    leaveFolderView();
    if (m_historyIndex < m_history.size() - 1)
        m_history.erase(m_history.begin() + m_historyIndex + 1, m_history.end());
    m_history.append(standardizedPath(folder));
    Q_EMIT historyChanged(m_history);
    assignHistoryIndex(int(m_history.size()) - 1);
    assignCurrentPath(m_history.last());
    select(std::nullopt);
    setScrollOffset(0);
    assignMarks({});
    recordVisit();
}

void Navigator::goBack()
{
    if (m_isNavigationLocked || m_historyIndex <= 0)
        return;
    enterHistoryEntry(m_historyIndex - 1);
}

void Navigator::goForward()
{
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
    select(std::nullopt);
    assignMarks({});
    recordVisit();
}

void Navigator::leaveFolderView()
{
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

std::optional<FileItem> Navigator::cursorItem() const
{
    if (!m_storedSelectedItemID)
        return std::nullopt;
    const std::optional<qsizetype> position = m_catalog.positionOf(*m_storedSelectedItemID);
    if (!position)
        return std::nullopt;
    return m_catalog.items().at(*position);
}

void Navigator::openSelection()
{
    const std::optional<FileItem> item = cursorItem();
    if (!item)
        return;
    if (item->isDirectory)
        navigate(item->url);
    else
        m_fileOpener.open(item->url);
}

void Navigator::copyPath()
{
    if (m_markedItemIDs.size() >= 2)
        copyMarkedPaths();
    else if (const std::optional<FileItem> item = cursorItem())
        m_clipboard.copy(item->url);
    else
        m_clipboard.copy(m_currentPath);
}

void Navigator::copyMarkedPaths()
{
    m_clipboard.copy(idsOf(markedItems()).join(QLatin1Char('\n')));
}

QString Navigator::terminalDirectory() const
{
    const std::optional<FileItem> item = cursorItem();
    return item && item->isDirectory ? item->url : m_currentPath;
}

QString Navigator::launchDirectory() const
{
    const std::optional<FileItem> item = cursorItem();
    if (!item)
        return standardizedPath(m_currentPath);
    if (item->isDirectory)
        return standardizedPath(item->url);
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
    const auto remapIds = [&](const QSet<QString> &ids, bool &matched) {
        QSet<QString> result;
        for (const QString &id : ids) {
            const std::optional<QString> moved = remappedPath(standardizedPath(id), mappings);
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
    const QSet<QString> selection = remapIds(m_selectionIDs, selectionMatched);
    if (selectionMatched) {
        applyFocusAfterReload(selection, untaggedVisibleIDs());
        changed = true;
    }
    bool marksMatched = false;
    const QSet<QString> marks = remapIds(m_markedItemIDs, marksMatched);
    if (marksMatched) {
        assignMarks(marks);
        changed = true;
    }
    return changed;
}

bool Navigator::removePaths(const QSet<QString> &deletedPaths)
{
    bool changed = false;
    const auto covered = [&deletedPaths](const QString &path) {
        return isPathCovered(standardizedPath(path), deletedPaths, PathComparison::canonical);
    };

    if (covered(m_currentPath)) {
        assignCurrentPath(survivorOf(standardizedPath(m_currentPath), deletedPaths));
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
    const QSet<QString> selection = surviving(m_selectionIDs);
    if (selection.size() < m_selectionIDs.size()) {
        applyFocusAfterReload(selection, untaggedVisibleIDs());
        changed = true;
    }
    const QSet<QString> marks = surviving(m_markedItemIDs);
    if (marks.size() < m_markedItemIDs.size()) {
        assignMarks(marks);
        changed = true;
    }
    return changed;
}

// --- Display list -------------------------------------------------------------------

Navigator::DisplayCacheKey Navigator::currentDisplayKey() const
{
    DisplayCacheKey key {m_itemsGeneration, m_filterQuery, SortKey::name, SortDirection::ascending};
    if (m_viewOptionsStore) {
        key.sortKey = m_viewOptionsStore->options().sortKey;
        key.sortDirection = m_viewOptionsStore->options().sortDirection;
    } else {
        key.sortKey = m_localSettings.sortKey;
        key.sortDirection = m_localSettings.sortDirection;
    }
    return key;
}

const QSet<QString> &Navigator::displayedIDs() const
{
    const DisplayList &display = displayList();
    if (m_displayCacheKey->filterQuery.isEmpty())
        return m_catalog.idSet();
    if (m_displayedIDsKey != m_displayCacheKey) {
        QSet<QString> ids;
        ids.reserve(display.size());
        for (qsizetype i = 0; i < display.size(); ++i)
            ids.insert(display.at(i).id());
        m_displayedIDs = std::move(ids);
        m_displayedIDsKey = m_displayCacheKey;
    }
    return m_displayedIDs;
}

QList<FileItem> Navigator::displayItems() const
{
    return displayList().toList();
}

const DisplayList &Navigator::displayList() const
{
    DisplayCacheKey key = currentDisplayKey();
    if (m_displayCacheKey != key) {
        m_displayCache = m_catalog.display(key.filterQuery, key.sortKey, key.sortDirection);
        m_displayCacheKey = std::move(key);
    }
    return m_displayCache;
}

GroupKey Navigator::groupKey() const
{
    return m_viewOptionsStore ? m_viewOptionsStore->options().groupKey : GroupKey::none;
}

Navigator::TagLookup Navigator::tagLookupOf(const TagStore &tags)
{
    return {[&tags](const QString &id) { return tags.tagID(id); }, tags.generation()};
}

QList<FileItem> Navigator::visibleItems(const TagLookup &tagOf,
                                        const QStringList &paletteTagIDs) const
{
    QList<FileItem> items;
    for (const FileGroup &group : visibleGroups(tagOf, paletteTagIDs))
        items.append(group.items);
    return items;
}

QList<FileGroup> Navigator::visibleGroups(const TagLookup &tagOf,
                                          const QStringList &paletteTagIDs) const
{
    std::optional<Grouping> scratch;
    return currentGrouping(tagOf, paletteTagIDs, scratch).groups();
}

Navigator::GroupedDisplay Navigator::visibleSections(const TagLookup &tagOf,
                                                     const QStringList &paletteTagIDs) const
{
    std::optional<Grouping> scratch;
    const Grouping &grouping = currentGrouping(tagOf, paletteTagIDs, scratch);
    return {grouping.display, grouping.sections};
}

QStringList Navigator::untaggedVisibleIDs() const
{
    return plainGrouping(groupKey()).visibleIDs();
}

QStringList Navigator::visibleIDs(const TagLookup &tagOf, const QStringList &paletteTagIDs) const
{
    std::optional<Grouping> scratch;
    return currentGrouping(tagOf, paletteTagIDs, scratch).visibleIDs();
}

const Navigator::Grouping &Navigator::currentGrouping(const TagLookup &tagOf,
                                                      const QStringList &paletteTagIDs,
                                                      std::optional<Grouping> &scratch) const
{
    const GroupKey group = groupKey();
    // Without a lookup every item lands in the untagged group, in display order.
    if (group != GroupKey::tag || !tagOf.lookup)
        return plainGrouping(group);
    if (tagOf.generation)
        return tagGrouping(tagOf, paletteTagIDs);
    const DisplayList &display = displayList();
    scratch
        = Grouping {{}, display, sectionsOf(display, group, tagOf.lookup, paletteTagIDs), {}, {}};
    return *scratch;
}

const Navigator::Grouping &Navigator::plainGrouping(GroupKey group) const
{
    const DisplayList &display = displayList();
    GroupingKey key {*m_displayCacheKey, group, {}, 0};
    if (!m_plainGrouping || m_plainGrouping->key != key) {
        m_plainGrouping = Grouping {std::move(key), display, sectionsOf(display, group, noTag, {}),
                                    std::nullopt, std::nullopt};
    }
    return *m_plainGrouping;
}

const Navigator::Grouping &Navigator::tagGrouping(const TagLookup &tagOf,
                                                  const QStringList &paletteTagIDs) const
{
    const DisplayList &display = displayList();
    GroupingKey key {*m_displayCacheKey, GroupKey::tag, paletteTagIDs, *tagOf.generation};
    if (!m_tagGrouping || m_tagGrouping->key != key) {
        m_tagGrouping = Grouping {std::move(key), display,
                                  sectionsOf(display, GroupKey::tag, tagOf.lookup, paletteTagIDs),
                                  std::nullopt, std::nullopt};
    }
    return *m_tagGrouping;
}

const QStringList &Navigator::Grouping::visibleIDs() const
{
    if (!ids) {
        QStringList made;
        made.reserve(display.size());
        for (const FileGroup::Section &section : sections) {
            for (const qsizetype position : section.members)
                made.append(display.at(position).id());
        }
        ids = std::move(made);
    }
    return *ids;
}

const Navigator::Grouping::Places &Navigator::Grouping::itemPlaces() const
{
    if (!places) {
        Places made;
        made.displayPositions.reserve(std::size_t(display.size()));
        for (const FileGroup::Section &section : sections) {
            made.displayPositions.insert(made.displayPositions.end(), section.members.cbegin(),
                                         section.members.cend());
        }
        made.placeOfListingPosition.assign(std::size_t(display.listing().size()), -1);
        for (std::size_t place = made.displayPositions.size(); place-- > 0;) {
            const qsizetype position = display.positionAt(made.displayPositions[place]);
            made.placeOfListingPosition[std::size_t(position)] = qint32(place);
        }
        places = std::move(made);
    }
    return *places;
}

QList<FileGroup> Navigator::Grouping::groups() const
{
    return FileGroup::fromSections(
        sections, [this](qsizetype position) -> const FileItem & { return display.at(position); });
}

bool Navigator::Grouping::contains(const QString &id) const
{
    for (const FileGroup::Section &section : sections) {
        for (const qsizetype position : section.members) {
            if (display.at(position).id() == id)
                return true;
        }
    }
    return false;
}

const FileItem *Navigator::Grouping::first() const
{
    return sections.isEmpty() ? nullptr : &display.at(sections.first().members.front());
}

const FileItem *Navigator::Grouping::last() const
{
    return sections.isEmpty() ? nullptr : &display.at(sections.last().members.back());
}

// --- Selection, cursor and marks ------------------------------------------------

QString Navigator::canonicalItemURL(const QString &path) const
{
    if (m_catalog.positionOf(path))
        return path;
    if (const std::optional<qsizetype> position = m_catalog.firstPositionWithKey(itemKey(path)))
        return m_catalog.items().at(*position).id();
    return path;
}

void Navigator::select(const std::optional<QString> &path)
{
    const std::optional<QString> cursor
        = path ? std::optional<QString>(canonicalItemURL(*path)) : std::nullopt;
    assignCursor(cursor);
    if (!cursor) {
        assignSelection({});
        assignAnchor(std::nullopt);
    } else if (!m_selectionIDs.contains(*cursor)) {
        assignSelection({*cursor});
        assignAnchor(cursor);
    }
}

void Navigator::selectOnly(const std::optional<QString> &path)
{
    if (path)
        assignSelectionAnchorCursor({*path}, path, path);
    else
        assignSelectionAnchorCursor({}, std::nullopt, std::nullopt);
}

void Navigator::setSelection(const QSet<QString> &selection, const TagLookup &tagOf,
                             const QStringList &paletteTagIDs)
{
    // A selection of one item needs no visible order (nor the grouping it
    // may take to make one). A selection of everything shown (sharing the
    // set, the comparison takes no time) needs no lookup of each id.
    const bool everything = selection.size() == displayList().size() && selection == displayedIDs();
    if (everything) {
        // Select all places the few ids of the old selection and focus in
        // the visible order through the listing's index, reading no other.
        std::optional<Grouping> scratch;
        const Grouping &grouping = currentGrouping(tagOf, paletteTagIDs, scratch);
        const Grouping::Places &places = grouping.itemPlaces();
        const SelectionFocus focus = SelectionFocus::resolveEveryVisible(
            m_selectionIDs, selection, {m_storedSelectedItemID, m_anchorItemID},
            qsizetype(places.displayPositions.size()),
            [&](const QString &id) -> std::optional<qsizetype> {
                const std::optional<qsizetype> position = m_catalog.positionOf(id);
                const qint32 place
                    = position ? places.placeOfListingPosition[std::size_t(*position)] : -1;
                return place < 0 ? std::nullopt : std::optional<qsizetype>(place);
            },
            [&](qsizetype place) -> const QString & {
                return grouping.display.at(places.displayPositions[std::size_t(place)]).id();
            });
        assignSelectionAnchorCursor(selection, focus.anchor, focus.cursor);
        return;
    }
    const SelectionFocus focus = SelectionFocus::resolve(
        m_selectionIDs, selection, {m_storedSelectedItemID, m_anchorItemID},
        selection.size() <= 1 ? QStringList() : visibleIDs(tagOf, paletteTagIDs));
    assignSelectionAnchorCursor(selection, focus.anchor, focus.cursor);
}

void Navigator::applyFocusAfterReload(const QSet<QString> &selection,
                                      const QStringList &visibleOrder)
{
    if (selection == m_selectionIDs)
        return;
    const SelectionFocus focus = SelectionFocus::resolve(
        m_selectionIDs, selection, {m_storedSelectedItemID, m_anchorItemID}, visibleOrder);
    assignSelectionAnchorCursor(selection, focus.anchor, focus.cursor);
}

bool Navigator::extendSelection(int step, const TagLookup &tagOf, const QStringList &paletteTagIDs)
{
    const std::optional<SelectionRange::Outcome> outcome = SelectionRange::extend(
        visibleIDs(tagOf, paletteTagIDs), m_storedSelectedItemID, m_anchorItemID, step);
    if (!outcome)
        return false;
    assignSelectionAnchorCursor(outcome->selection, outcome->anchor, outcome->cursor);
    return true;
}

bool Navigator::wrapCursorAtEdge(int step, const TagLookup &tagOf, const QStringList &paletteTagIDs)
{
    // Every plain arrow key asks this: it looks at the ends of the grouping
    // and walks it only to find the cursor, copying nothing.
    std::optional<Grouping> scratch;
    const Grouping &grouping = currentGrouping(tagOf, paletteTagIDs, scratch);
    const FileItem *first = grouping.first();
    const FileItem *last = grouping.last();
    if (!first || first == last || !m_storedSelectedItemID)
        return false;
    const QString &cursor = *m_storedSelectedItemID;
    const bool atLast = last->id() == cursor && step >= 1;
    const bool atFirst = first->id() == cursor && step < 0;
    if ((!atLast && !atFirst) || !grouping.contains(cursor))
        return false;
    selectOnly(atLast ? first->id() : last->id());
    return true;
}

void Navigator::selectNextVisible(const TagLookup &tagOf, const QStringList &paletteTagIDs)
{
    moveCursorWrapping(+1, tagOf, paletteTagIDs);
}

void Navigator::selectPreviousVisible(const TagLookup &tagOf, const QStringList &paletteTagIDs)
{
    moveCursorWrapping(-1, tagOf, paletteTagIDs);
}

void Navigator::moveCursorWrapping(int step, const TagLookup &tagOf,
                                   const QStringList &paletteTagIDs)
{
    const QStringList visible = visibleIDs(tagOf, paletteTagIDs);
    std::optional<qsizetype> current;
    if (m_storedSelectedItemID) {
        if (const qsizetype index = visible.indexOf(*m_storedSelectedItemID); index >= 0)
            current = index;
    }
    if (const std::optional<qsizetype> next = wrappedIndex(current, step, visible.size()))
        selectOnly(visible.at(*next));
}

void Navigator::clearMarks()
{
    assignMarks({});
}

void Navigator::toggleMark(const QString &id)
{
    if (!m_markedItemIDs.remove(id))
        m_markedItemIDs.insert(id);
    Q_EMIT markedItemIDsChanged(m_markedItemIDs);
}

void Navigator::toggleMarksForSelection()
{
    if (m_selectionIDs.isEmpty())
        return;
    if (m_markedItemIDs.isEmpty())
        m_markedItemIDs = m_selectionIDs;  // shares the set: marking all stays cheap
    else if (m_markedItemIDs.contains(m_selectionIDs))
        m_markedItemIDs.subtract(m_selectionIDs);
    else
        m_markedItemIDs.unite(m_selectionIDs);
    Q_EMIT markedItemIDsChanged(m_markedItemIDs);
}

void Navigator::markForContextAction(const QSet<QString> &targets)
{
    if (targets.isEmpty())
        return;
    if (targets.size() == 1) {
        // A single marked target acts with all the marks; an unmarked one alone.
        if (!m_markedItemIDs.contains(*targets.cbegin()))
            assignMarks(targets);
        return;
    }
    assignMarks(targets);
}

QList<FileItem> Navigator::markedItems() const
{
    QList<FileItem> marked;
    if (m_markedItemIDs.isEmpty())
        return marked;
    for (const FileItem &item : m_catalog.items()) {
        if (m_markedItemIDs.contains(item.id()))
            marked.append(item);
    }
    return marked;
}

// --- Guarded assignments ----------------------------------------------------------

void Navigator::assignCurrentPath(const QString &path)
{
    assignIfChanged(m_currentPath, path, &Navigator::currentPathChanged);
}

void Navigator::assignSelection(const QSet<QString> &selection)
{
    assignIfChanged(m_selectionIDs, selection, &Navigator::selectionIDsChanged);
}

void Navigator::assignAnchor(const std::optional<QString> &anchor)
{
    assignIfChanged(m_anchorItemID, anchor, &Navigator::anchorItemIDChanged);
}

void Navigator::assignCursor(const std::optional<QString> &cursor)
{
    assignIfChanged(m_storedSelectedItemID, cursor, &Navigator::storedSelectedItemIDChanged);
}

void Navigator::assignSelectionAnchorCursor(const QSet<QString> &selection,
                                            const std::optional<QString> &anchor,
                                            const std::optional<QString> &cursor)
{
    assignSelection(selection);
    assignAnchor(anchor);
    assignCursor(cursor);
}

void Navigator::assignMarks(const QSet<QString> &marks)
{
    assignIfChanged(m_markedItemIDs, marks, &Navigator::markedItemIDsChanged);
}

void Navigator::assignHistoryIndex(int index)
{
    assignIfChanged(m_historyIndex, index, &Navigator::historyIndexChanged);
}
