/*
 * Holds the window's tabs, the active index and the panel settings, and turns tab and tag commands
 * into changes of the list, the stores and signals. Every change to the list ends in announceTabs,
 * which sets the index before tabsChanged goes out, so a listener reading the active tab sees the
 * new one. Each navigator gets the tag context of the tag and settings stores, both for tabs
 * handed in and for tabs made by makeTab. Tag commands act on the active tab's targets and replace
 * the store's whole tag set through applyTag.
 */
#include "state/app/AppState.h"

#include "model/basics/UuidSource.h"
#include "model/files/Paths.h"
#include "platform/files/FileOps.h"
#include "services/stores/AppSettingsStore.h"
#include "services/stores/TagStore.h"
#include "services/stores/VisitHistoryStore.h"
#include "state/app/AppStateTagging.h"
#include "state/app/FileOperations.h"

#include <algorithm>

namespace {

// The items a tag command acts on: the marked loaded items, else the cursor
// item, else none. Marks of items that are not listed do not count.
QList<QString> tagTargets(const Navigator &navigator)
{
    QList<QString> paths;
    for (const FileItem &item : navigator.view().markedItems())
        paths.append(standardizedPath(item.url));
    // The cursor item counts only when nothing is marked; with neither, the list is empty and
    // every tag command does nothing.
    if (paths.isEmpty()) {
        if (const std::optional<QString> &cursor = navigator.view().storedSelectedItemID())
            paths.append(standardizedPath(*cursor));
    }
    return paths;
}

// The palette's ids in palette order, as nextCycledTag receives them.
QList<QString> paletteIDs(const AppSettingsStore &settings)
{
    QList<QString> ids;
    for (const TagPaletteEntry &entry : settings.settings().tagPalette)
        ids.append(entry.id);
    return ids;
}

// One tab's part of sessionSnapshot: its id and pin, plus its navigator's folder, history with its
// position, cursor item and scroll offset.
TabState tabState(const BrowserTab &tab)
{
    const Navigator &navigator = tab.navigator();
    TabState state;
    state.id = tab.id();
    state.currentPath = navigator.currentPath();
    state.history = navigator.history();
    state.historyIndex = navigator.historyIndex();
    state.selectedItem = navigator.view().storedSelectedItemID();
    state.scrollOffset = navigator.scrollOffset();
    state.isPinned = tab.isPinned();
    return state;
}

}  // namespace

AppState::AppState(std::vector<std::unique_ptr<BrowserTab>> tabs, qsizetype activeTabIndex,
                   bool isHelpPanelVisible, bool isThumbnailPanelVisible,
                   double thumbnailPanelWidth, NavigatorFactory navigatorFactory, QString homePath,
                   FileSystemService &fileSystemService, UuidSource &uuids, Stores stores,
                   QObject *parent)
    : QObject(parent)
    , m_tabs(std::move(tabs))
    , m_activeTabIndex(activeTabIndex)
    , m_isHelpPanelVisible(isHelpPanelVisible)
    , m_isThumbnailPanelVisible(isThumbnailPanelVisible)
    , m_thumbnailPanelWidth(thumbnailPanelWidth)
    , m_navigatorFactory(std::move(navigatorFactory))
    , m_homePath(std::move(homePath))
    , m_uuids(uuids)
    , m_stores(stores)
    , m_fileOperations(std::make_unique<FileOperations>(*this, fileSystemService))
{
    // Tabs handed in get the same tag context makeTab gives new ones, so grouping by tag works in
    // each of them.
    for (const std::unique_ptr<BrowserTab> &each : m_tabs)
        giveTagContext(each->navigator());
}

AppState::~AppState() = default;

std::unique_ptr<Navigator>
AppState::makeNavigator(const QString &folder, FileSystemService &service, FileOpener &fileOpener,
                        Clipboard &clipboard, FolderSettingsStore &folderSettings,
                        VisitHistoryStore &visitHistory, ViewOptionsStore &viewOptions)
{
    return std::make_unique<Navigator>(folder, service, fileOpener, clipboard, &folderSettings,
                                       &visitHistory, &viewOptions);
}

// No range check here; selectTab clamps the index before calling.
void AppState::setActiveTabIndex(qsizetype index)
{
    if (index == m_activeTabIndex)
        return;
    m_activeTabIndex = index;
    Q_EMIT activeTabIndexChanged(index);
}

void AppState::announceTabs(qsizetype activeIndex)
{
    // The index moves before anyone hears of the new list: a follower of the
    // list reads the active tab at once, and an index left behind would name
    // the tab that slid into its place (or none) for that moment.
    const bool moved = activeIndex != m_activeTabIndex;
    m_activeTabIndex = activeIndex;
    Q_EMIT tabsChanged();
    // When the number stays the same, only tabsChanged is emitted, even if another tab now holds
    // that index (as when the active tab is closed and its neighbour slides in).
    if (moved)
        Q_EMIT activeTabIndexChanged(activeIndex);
}

BrowserTab *AppState::activeTab() const
{
    // Null for an index out of range, such as -1.
    if (m_activeTabIndex < 0 || m_activeTabIndex >= tabCount())
        return nullptr;
    return m_tabs[size_t(m_activeTabIndex)].get();
}

void AppState::setHelpPanelVisible(bool visible)
{
    if (visible == m_isHelpPanelVisible)
        return;
    m_isHelpPanelVisible = visible;
    Q_EMIT helpPanelVisibleChanged(visible);
}

void AppState::setThumbnailPanelVisible(bool visible)
{
    if (visible == m_isThumbnailPanelVisible)
        return;
    m_isThumbnailPanelVisible = visible;
    Q_EMIT thumbnailPanelVisibleChanged(visible);
}

// Exact comparison: only a width that differs in any bit is stored and signalled.
void AppState::setThumbnailPanelWidth(double width)
{
    if (width == m_thumbnailPanelWidth)
        return;
    m_thumbnailPanelWidth = width;
    Q_EMIT thumbnailPanelWidthChanged(width);
}

std::unique_ptr<BrowserTab> AppState::makeTab(const QString &folder)
{
    auto tab = std::make_unique<BrowserTab>(m_uuids.make(), m_navigatorFactory(folder),
                                            /*isPinned=*/false);
    giveTagContext(tab->navigator());
    return tab;
}

void AppState::giveTagContext(Navigator &navigator) const
{
    // Grouping by tag reads the tags and the palette of the stores here.
    navigator.view().setTagContext(
        ViewSelection::tagContextOf(m_stores.tags, m_stores.appSettings));
}

void AppState::clearActiveMarks()
{
    if (BrowserTab *active = activeTab())
        active->navigator().view().clearMarks();
}

// False only when the active tab refuses the folder; nothing changes then.
bool AppState::addTab(const std::optional<QString> &folder)
{
    BrowserTab *active = activeTab();
    // The tab the user is in says why the folder is not opened.
    if (folder && active && active->navigator().refusesUndecodableFolder(*folder))
        return false;
    // Marks belong to the tab being left, so they are cleared before the new tab becomes active.
    clearActiveMarks();
    // The folder given, else the active tab's folder (a duplicate), else home.
    const QString target = folder ? *folder
        : active                  ? active->navigator().currentPath()
                                  : m_homePath;
    m_stores.visitHistory.recordVisit(target);
    m_tabs.push_back(makeTab(target));
    announceTabs(tabCount() - 1);
    return true;
}

void AppState::closeTab(qsizetype index)
{
    // Pinned tabs and indexes out of range are ignored.
    if (index < 0 || index >= tabCount() || tab(index).isPinned())
        return;
    const qsizetype active = m_activeTabIndex;
    m_tabs.erase(m_tabs.begin() + index);
    if (m_tabs.empty()) {
        // No visit: the window only must not stay empty.
        m_tabs.push_back(makeTab(m_homePath));
        announceTabs(0);
        return;
    }
    // With tabs A B C D and C active at 2: closing A gives 1 (still C), and closing D leaves 2.
    if (index != active && active < tabCount()) {
        announceTabs(index < active ? active - 1 : active);
        return;
    }
    // The tab that slid into the closed one's place, or the new last tab.
    announceTabs(std::min(active, tabCount() - 1));
}

void AppState::togglePin(qsizetype index)
{
    if (index < 0 || index >= tabCount())
        return;
    tab(index).setPinned(!tab(index).isPinned());
}

void AppState::selectTab(qsizetype index)
{
    if (m_tabs.empty())
        return;
    // For example, 7 with three tabs selects 2.
    const qsizetype clamped = std::clamp<qsizetype>(index, 0, tabCount() - 1);
    if (clamped == m_activeTabIndex)
        return;
    clearActiveMarks();
    setActiveTabIndex(clamped);
}

void AppState::selectPreviousTab()
{
    // Wraps around: from 0 with four tabs, (0 - 1 + 4) % 4 = 3.
    if (!m_tabs.empty())
        selectTab((m_activeTabIndex - 1 + tabCount()) % tabCount());
}

void AppState::selectNextTab()
{
    if (!m_tabs.empty())
        selectTab((m_activeTabIndex + 1) % tabCount());
}

// `destination` is an insertion slot from 0 to tabCount(), counted before the tab is removed.
void AppState::moveTab(const QUuid &id, qsizetype destination)
{
    if (destination < 0 || destination > tabCount())
        return;
    const auto found = std::find_if(m_tabs.begin(), m_tabs.end(),
                                    [&](const auto &candidate) { return candidate->id() == id; });
    if (found == m_tabs.end())
        return;
    const qsizetype from = found - m_tabs.begin();
    // Removing the tab shifts later slots down by one: from 1 to slot 3 of four gives 2, just
    // before the tab that was at 3, while slot 1 or 2 gives 1, so nothing moves.
    const qsizetype to = from < destination ? destination - 1 : destination;
    if (to == from)
        return;
    // The active tab is remembered by pointer, so its new index can be found after the move.
    const BrowserTab *active = activeTab();
    std::unique_ptr<BrowserTab> moving = std::move(*found);
    m_tabs.erase(found);
    m_tabs.insert(m_tabs.begin() + to, std::move(moving));
    const auto activeAt = std::find_if(m_tabs.begin(), m_tabs.end(), [&](const auto &candidate) {
        return candidate.get() == active;
    });
    // Without an active tab, the old index is kept.
    announceTabs(active && activeAt != m_tabs.end() ? activeAt - m_tabs.begin() : m_activeTabIndex);
}

void AppState::assignTag(qsizetype paletteIndex)
{
    const BrowserTab *active = activeTab();
    if (!active)
        return;
    const QList<QString> targets = tagTargets(active->navigator());
    const QList<TagPaletteEntry> &palette = m_stores.appSettings.settings().tagPalette;
    // paletteIndex starts at 1, which picks the first palette entry; 0 or any number past the
    // palette does nothing.
    if (targets.isEmpty() || paletteIndex < 1 || paletteIndex > palette.size())
        return;
    m_stores.tags.replaceAll(
        applyTag(m_stores.tags.all(), targets, palette.at(paletteIndex - 1).id));
}

void AppState::clearTag()
{
    const BrowserTab *active = activeTab();
    if (!active)
        return;
    const QList<QString> targets = tagTargets(active->navigator());
    if (!targets.isEmpty())
        m_stores.tags.replaceAll(applyTag(m_stores.tags.all(), targets, std::nullopt));
}

void AppState::cycleTag()
{
    const BrowserTab *active = activeTab();
    if (!active)
        return;
    const QList<QString> targets = tagTargets(active->navigator());
    if (targets.isEmpty())
        return;
    QList<std::optional<QString>> current;
    for (const QString &target : targets)
        current.append(m_stores.tags.tagID(target));
    // KeepTags leaves the store untouched, a string tags every target with it, and any other
    // result clears their tags.
    const CycledTag next = nextCycledTag(current, paletteIDs(m_stores.appSettings));
    if (std::holds_alternative<KeepTags>(next))
        return;
    const QString *id = std::get_if<QString>(&next);
    m_stores.tags.replaceAll(
        applyTag(m_stores.tags.all(), targets, id ? std::optional(*id) : std::nullopt));
}

Session AppState::sessionSnapshot() const
{
    Session session;
    // Fixed at 1 for the layout written below.
    session.schemaVersion = 1;
    for (const std::unique_ptr<BrowserTab> &each : m_tabs)
        session.tabs.append(tabState(*each));
    session.activeTabIndex = m_activeTabIndex;
    session.helpPanelVisible = m_isHelpPanelVisible;
    session.thumbnailPanelVisible = m_isThumbnailPanelVisible;
    session.thumbnailPanelWidth = m_thumbnailPanelWidth;
    return session;
}

bool AppState::openSearchHit(const SearchHit &hit)
{
    // False only when nothing is at the path; in every other case the hit counts as handled, even
    // if it was refused.
    const QString path = standardizedPath(hit.url);
    // A dangling symbolic link counts: the cursor can be put on it.
    if (!itemExists(path))
        return false;
    // A folder opens in a tab of its own.
    if (hit.isDirectory) {
        addTab(path);
        return true;
    }
    // Refused, the tab the user is in stays as it was, the reason shown.
    if (!addTab(parentPath(path).value_or(QStringLiteral("/"))))
        return true;
    // addTab made the new tab active, so this reload puts the cursor on the hit.
    if (BrowserTab *active = activeTab())
        active->navigator().reloadInBackgroundSelecting(path);
    return true;
}
