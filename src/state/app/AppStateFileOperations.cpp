// The AppState operations that change files, and the carrying of changed
// paths into every navigator and store afterwards.

#include "state/app/AppState.h"

#include "model/files/NewNameValidity.h"
#include "model/files/Paths.h"
#include "model/lists/BookmarkListOperations.h"
#include "model/operations/TransferPlan.h"
#include "services/files/FileSystemService.h"
#include "services/stores/BookmarkStore.h"
#include "services/stores/FolderSettingsStore.h"
#include "services/stores/TagStore.h"
#include "services/stores/VisitHistoryStore.h"

#include <cerrno>

namespace {

// An overwrite answer sends the item it replaces to the Trash. Like any
// deleted item it loses its tags (and so do the items inside it); left under
// the path they would label the item that took its place.
void dropTagsOfReplaced(TagStore &tags, const QList<TransferOperation> &operations)
{
    QSet<QString> replaced;
    for (const TransferOperation &operation : operations) {
        if (operation.overwriteExisting)
            replaced.insert(standardizedPath(operation.destination));
    }
    if (!replaced.isEmpty())
        tags.removePaths(replaced);
}

}  // namespace

void AppState::reloadActiveTab()
{
    // On the navigator's worker: listing a folder of 100,000 items again
    // after a rename would hold up the window.
    if (BrowserTab *active = activeTab())
        active->navigator().reloadInBackground();
}

void AppState::applyPathMappings(const QList<PathMapping> &mappings)
{
    // The order is fixed so that every copy of a path has moved before the
    // active tab lists its folder again.
    m_stores.folderSettings.remapPaths(mappings);
    for (const std::unique_ptr<BrowserTab> &each : m_tabs)
        each->navigator().remapPaths(mappings);
    m_stores.visitHistory.remapPaths(mappings);
    m_stores.tags.remapPaths(mappings);
    m_stores.bookmarks.replaceAll(remappedBookmarks(m_stores.bookmarks.bookmarks(), mappings));
    reloadActiveTab();
}

void AppState::applyRename(const QString &oldPath, const QString &newPath)
{
    applyPathMappings({PathMapping {standardizedPath(oldPath), standardizedPath(newPath)}});
}

QSet<QString> AppState::existingNames(const QString &folder) const
{
    return existingNamesIn(m_fileSystemService, folder);
}

QSet<QString> AppState::existingNamesIn(FileSystemService &service, const QString &folder)
{
    QList<FileItem> listed;
    try {
        listed = service.listDirectory(folder, /*showHidden=*/true);
    } catch (const std::exception &) {
        // Every source then counts as free of clashes; the transfer itself
        // refuses to replace, undoes its steps and reports the clash.
        return {};
    }
    QSet<QString> names;
    // The exact names: an item whose name is not valid UTF-8 shows like
    // another but does not stand in its way.
    for (const FileItem &item : listed)
        names.insert(lastPathComponent(item.url));
    return names;
}

QStringList AppState::markedPaths() const
{
    QStringList paths;
    if (const BrowserTab *active = activeTab()) {
        for (const FileItem &item : active->navigator().view().markedItems())
            paths.append(item.url);
    }
    return paths;
}

void AppState::deleteMarked()
{
    const QStringList targets = markedPaths();
    if (targets.isEmpty())
        return;
    m_fileSystemService.moveToTrash(targets);
    forgetDeleted(targets);
}

void AppState::forgetDeleted(const QStringList &targets)
{
    QSet<QString> deleted;
    for (const QString &target : targets)
        deleted.insert(standardizedPath(target));
    for (const std::unique_ptr<BrowserTab> &each : m_tabs)
        each->navigator().removePaths(deleted);
    m_stores.visitHistory.removePaths(deleted);
    m_stores.tags.removePaths(deleted);
    // A bookmark or folder setting of a deleted folder stays: the folder may
    // come back from the Trash.
    reloadActiveTab();
}

std::optional<TransferPlan>
AppState::markedTransfer(const QString &destination,
                         const QList<ConflictResolution> &resolutions) const
{
    const QStringList targets = markedPaths();
    if (targets.isEmpty())
        return std::nullopt;
    return planTransfer(targets, destination, existingNames(destination), resolutions);
}

void AppState::moveMarked(const QString &destination, const QList<ConflictResolution> &resolutions)
{
    const std::optional<TransferPlan> plan = markedTransfer(destination, resolutions);
    if (!plan)
        return;
    afterMove(*plan, m_fileSystemService.move(plan->operations));
}

void AppState::afterMove(const TransferPlan &plan, const QList<PathMapping> &moved)
{
    // Only what really moved is carried on: the service's mappings, not the
    // plan's. The replaced items' tags go before the carrying, so that a
    // moved item's own tag lands after.
    dropTagsOfReplaced(m_stores.tags, plan.operations);
    applyPathMappings(moved);
}

void AppState::copyMarked(const QString &destination, const QList<ConflictResolution> &resolutions)
{
    const std::optional<TransferPlan> plan = markedTransfer(destination, resolutions);
    if (!plan)
        return;
    m_fileSystemService.copy(plan->operations);
    afterCopy(*plan);
}

void AppState::afterCopy(const TransferPlan &plan)
{
    dropTagsOfReplaced(m_stores.tags, plan.operations);
    reloadActiveTab();
}

std::optional<QList<PathMapping>> AppState::batchRenamePlan(const BatchRenameRule &rule) const
{
    const BrowserTab *active = activeTab();
    if (!active)
        return std::nullopt;
    const QList<FileItem> marked = active->navigator().view().markedItems();
    if (marked.isEmpty())
        return std::nullopt;
    return batchRenamePlanFor(rule, marked, existingNames(active->navigator().currentPath()));
}

std::optional<QList<PathMapping>> AppState::batchRenamePlanFor(const BatchRenameRule &rule,
                                                               const QList<FileItem> &marked,
                                                               const QSet<QString> &existing)
{
    std::optional<QList<PathMapping>> plan = rule.plan(marked, existing);
    if (!plan || plan->isEmpty())
        return std::nullopt;
    return plan;
}

void AppState::batchRenameMarked(const BatchRenameRule &rule)
{
    const std::optional<QList<PathMapping>> plan = batchRenamePlan(rule);
    if (!plan)
        return;
    m_fileSystemService.batchRename(*plan);
    applyPathMappings(*plan);
}

void AppState::createItem(const QString &name, void (FileSystemService::*create)(const QString &))
{
    // The tab it started in is listed again, also if another became active.
    BrowserTab *started = activeTab();
    if (!started)
        return;
    const QString path = appendingPathComponent(started->navigator().currentPath(), name);
    // Another name would create the item in another folder ("../x", "sub/x")
    // or name the folder itself.
    if (!isSingleComponentName(name))
        throw SysError::fromErrno(EINVAL, QStringLiteral("create"), path);
    (m_fileSystemService.*create)(path);
    // The cursor is set before the listing arrives, which carries it over.
    started->navigator().reloadInBackground();
    started->navigator().view().select(path);
}

void AppState::createFile(const QString &name)
{
    createItem(name, &FileSystemService::createFile);
}

void AppState::createFolder(const QString &name)
{
    createItem(name, &FileSystemService::createFolder);
}
