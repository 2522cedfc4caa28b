// The operations that change files on this thread, and the carrying of
// changed paths into every navigator and store afterwards.

#include "state/app/FileOperations.h"

#include "model/files/NewNameValidity.h"
#include "model/files/Paths.h"
#include "model/lists/BookmarkListOperations.h"
#include "model/operations/TransferPlan.h"
#include "services/files/FileSystemService.h"
#include "services/stores/BookmarkStore.h"
#include "services/stores/FolderSettingsStore.h"
#include "services/stores/TagStore.h"
#include "services/stores/VisitHistoryStore.h"
#include "state/app/AppState.h"

#include <QThreadPool>

#include <cerrno>
#include <exception>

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

FileOperations::FileOperations(AppState &tabs, FileSystemService &service, QObject *parent)
    : QObject(parent)
    , m_tabs(tabs)
    , m_service(service)
    , m_worker(std::make_unique<QThreadPool>())
{
    // One thread: operations run one at a time, in the order they started.
    m_worker->setMaxThreadCount(1);
}

FileOperations::~FileOperations() = default;

void FileOperations::reloadActiveTab()
{
    // On the navigator's worker: listing a folder of 100,000 items again
    // after a rename would hold up the window.
    if (BrowserTab *active = m_tabs.activeTab())
        active->navigator().reloadInBackground();
}

void FileOperations::applyPathMappings(const QList<PathMapping> &mappings)
{
    // The order is fixed so that every copy of a path has moved before the
    // active tab lists its folder again.
    m_tabs.stores().folderSettings.remapPaths(mappings);
    for (qsizetype i = 0; i < m_tabs.tabCount(); ++i)
        m_tabs.tab(i).navigator().remapPaths(mappings);
    m_tabs.stores().visitHistory.remapPaths(mappings);
    m_tabs.stores().tags.remapPaths(mappings);
    m_tabs.stores().bookmarks.replaceAll(
        remappedBookmarks(m_tabs.stores().bookmarks.bookmarks(), mappings));
    reloadActiveTab();
}

void FileOperations::applyRename(const QString &oldPath, const QString &newPath)
{
    applyPathMappings({PathMapping {standardizedPath(oldPath), standardizedPath(newPath)}});
}

QSet<QString> FileOperations::existingNames(const QString &folder) const
{
    return existingNamesIn(m_service, folder);
}

QSet<QString> FileOperations::existingNamesIn(FileSystemService &service, const QString &folder)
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

QStringList FileOperations::markedPaths() const
{
    QStringList paths;
    if (const BrowserTab *active = m_tabs.activeTab()) {
        for (const FileItem &item : active->navigator().view().markedItems())
            paths.append(item.url);
    }
    return paths;
}

void FileOperations::deleteMarked()
{
    const QStringList targets = markedPaths();
    if (targets.isEmpty())
        return;
    m_service.moveToTrash(targets);
    forgetDeleted(targets);
}

void FileOperations::forgetDeleted(const QStringList &targets)
{
    QSet<QString> deleted;
    for (const QString &target : targets)
        deleted.insert(standardizedPath(target));
    for (qsizetype i = 0; i < m_tabs.tabCount(); ++i)
        m_tabs.tab(i).navigator().removePaths(deleted);
    m_tabs.stores().visitHistory.removePaths(deleted);
    m_tabs.stores().tags.removePaths(deleted);
    // A bookmark or folder setting of a deleted folder stays: the folder may
    // come back from the Trash.
    reloadActiveTab();
}

std::optional<TransferPlan>
FileOperations::markedTransfer(const QString &destination,
                               const QList<ConflictResolution> &resolutions) const
{
    const QStringList targets = markedPaths();
    if (targets.isEmpty())
        return std::nullopt;
    return planTransfer(targets, destination, existingNames(destination), resolutions);
}

void FileOperations::moveMarked(const QString &destination,
                                const QList<ConflictResolution> &resolutions)
{
    const std::optional<TransferPlan> plan = markedTransfer(destination, resolutions);
    if (!plan)
        return;
    afterMove(*plan, m_service.move(plan->operations));
}

void FileOperations::afterMove(const TransferPlan &plan, const QList<PathMapping> &moved)
{
    // Only what really moved is carried on: the service's mappings, not the
    // plan's. The replaced items' tags go before the carrying, so that a
    // moved item's own tag lands after.
    dropTagsOfReplaced(m_tabs.stores().tags, plan.operations);
    applyPathMappings(moved);
}

void FileOperations::copyMarked(const QString &destination,
                                const QList<ConflictResolution> &resolutions)
{
    const std::optional<TransferPlan> plan = markedTransfer(destination, resolutions);
    if (!plan)
        return;
    m_service.copy(plan->operations);
    afterCopy(*plan);
}

void FileOperations::afterCopy(const TransferPlan &plan)
{
    dropTagsOfReplaced(m_tabs.stores().tags, plan.operations);
    reloadActiveTab();
}

std::optional<QList<PathMapping>> FileOperations::batchRenamePlan(const BatchRenameRule &rule) const
{
    const BrowserTab *active = m_tabs.activeTab();
    if (!active)
        return std::nullopt;
    const QList<FileItem> marked = active->navigator().view().markedItems();
    if (marked.isEmpty())
        return std::nullopt;
    return batchRenamePlanFor(rule, marked, existingNames(active->navigator().currentPath()));
}

std::optional<QList<PathMapping>> FileOperations::batchRenamePlanFor(const BatchRenameRule &rule,
                                                                     const QList<FileItem> &marked,
                                                                     const QSet<QString> &existing)
{
    std::optional<QList<PathMapping>> plan = rule.plan(marked, existing);
    if (!plan || plan->isEmpty())
        return std::nullopt;
    return plan;
}

void FileOperations::batchRenameMarked(const BatchRenameRule &rule)
{
    const std::optional<QList<PathMapping>> plan = batchRenamePlan(rule);
    if (!plan)
        return;
    m_service.batchRename(*plan);
    applyPathMappings(*plan);
}

OperationOutcome FileOperations::createItem(const QString &name,
                                            void (FileSystemService::*create)(const QString &))
{
    // The tab it started in is listed again, also if another became active.
    BrowserTab *started = m_tabs.activeTab();
    if (!started)
        return {};
    const QString path = appendingPathComponent(started->navigator().currentPath(), name);
    try {
        // Another name would create the item in another folder ("../x",
        // "sub/x") or name the folder itself.
        if (!isSingleComponentName(name))
            throw SysError::fromErrno(EINVAL, QStringLiteral("create"), path);
        (m_service.*create)(path);
    } catch (...) {
        return OperationOutcome::from(std::current_exception(),
                                      QStringLiteral(QT_TRID_NOOP("create.error.failed")));
    }
    started->navigator().reloadInBackgroundSelecting(path);
    return {};
}

OperationOutcome FileOperations::createFile(const QString &name)
{
    return createItem(name, &FileSystemService::createFile);
}

OperationOutcome FileOperations::createFolder(const QString &name)
{
    return createItem(name, &FileSystemService::createFolder);
}
