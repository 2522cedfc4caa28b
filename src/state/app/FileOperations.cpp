// The operations that change files: each reads its targets here, runs its
// file steps on the worker, and carries the changed paths into every
// navigator and store once they are done.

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

void FileOperations::renameInBackground(const QString &path, const QString &newName,
                                        Completion done)
{
    FileSystemService &service = m_service;
    runInBackground(
        FileWorkKind::rename,
        [&service, path, newName] {
            return QList<PathMapping> {PathMapping {path, service.rename(path, newName)}};
        },
        [this](const QList<PathMapping> &renamed) {
            applyRename(renamed.front().from, renamed.front().to);
        },
        QT_TRID_NOOP("rename.error.failed"), std::move(done));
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

void FileOperations::deleteMarkedInBackground(Completion done)
{
    const QStringList targets = markedPaths();
    FileSystemService &service = m_service;
    runInBackground(
        FileWorkKind::moveToTrash,
        [&service, targets] {
            if (!targets.isEmpty())
                service.moveToTrash(targets);
            return QList<PathMapping> {};
        },
        [this, targets](const QList<PathMapping> &) {
            if (!targets.isEmpty())
                forgetDeleted(targets);
        },
        QT_TRID_NOOP("delete.error.failed"), std::move(done));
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

void FileOperations::transferMarkedInBackground(TransferMode mode, const QString &destination,
                                                const QList<ConflictResolution> &resolutions,
                                                Completion done)
{
    const QStringList targets = markedPaths();
    FileSystemService &service = m_service;
    // Planned on the worker, where the destination's names are read; taken
    // up here once the steps are done.
    const auto plan = std::make_shared<std::optional<TransferPlan>>();
    runInBackground(
        mode == TransferMode::move ? FileWorkKind::move : FileWorkKind::copy,
        [&service, plan, targets, destination, resolutions, mode] {
            if (targets.isEmpty())
                return QList<PathMapping> {};
            *plan = planTransfer(targets, destination, existingNamesIn(service, destination),
                                 resolutions);
            if (mode == TransferMode::move)
                return service.move((*plan)->operations);
            service.copy((*plan)->operations);
            return QList<PathMapping> {};
        },
        [this, plan, mode](const QList<PathMapping> &moved) {
            if (*plan && mode == TransferMode::move)
                afterMove(**plan, moved);
            else if (*plan)
                afterCopy(**plan);
        },
        QT_TRID_NOOP("transfer.failure.generic"), std::move(done));
}

void FileOperations::afterMove(const TransferPlan &plan, const QList<PathMapping> &moved)
{
    // Only what really moved is carried on: the service's mappings, not the
    // plan's. The replaced items' tags go before the carrying, so that a
    // moved item's own tag lands after.
    dropTagsOfReplaced(m_tabs.stores().tags, plan.operations);
    applyPathMappings(moved);
}

void FileOperations::afterCopy(const TransferPlan &plan)
{
    dropTagsOfReplaced(m_tabs.stores().tags, plan.operations);
    reloadActiveTab();
}

void FileOperations::batchRenameMarkedInBackground(const BatchRenameRule &rule, Completion done)
{
    const BrowserTab *active = m_tabs.activeTab();
    const QList<FileItem> marked
        = active ? active->navigator().view().markedItems() : QList<FileItem> {};
    const QString folder = active ? active->navigator().currentPath() : QString();
    FileSystemService &service = m_service;
    runInBackground(
        FileWorkKind::batchRename,
        [&service, rule, marked, folder] {
            if (marked.isEmpty())
                return QList<PathMapping> {};
            // The folder's names are read here, on the worker. No plan: a new
            // name is unacceptable; an empty one: nothing would change.
            const std::optional<QList<PathMapping>> plan
                = rule.plan(marked, existingNamesIn(service, folder));
            if (!plan || plan->isEmpty())
                return QList<PathMapping> {};
            service.batchRename(*plan);
            return *plan;
        },
        [this](const QList<PathMapping> &renamed) {
            if (!renamed.isEmpty())
                applyPathMappings(renamed);
        },
        QT_TRID_NOOP("batchRename.failure.generic"), std::move(done));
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
