// The file operations whose file steps run on the worker thread.

#include "state/app/FileOperations.h"

#include "model/operations/TransferPlan.h"
#include "services/files/FileSystemService.h"
#include "state/app/AppState.h"

#include <QFuture>
#include <QThreadPool>
#include <QUnhandledException>
#include <QtConcurrent/QtConcurrentRun>

void FileOperations::runInBackground(FileWorkKind kind,
                                     std::function<QList<PathMapping>()> fileSteps,
                                     std::function<void(const QList<PathMapping> &)> after,
                                     const char *fallbackKey, Completion done)
{
    const quint64 work = beginFileWork(kind);
    const auto finish = [this, done, work, fallbackKey](std::exception_ptr error) {
        // The paths have reached the stores (`after` ran first): whoever
        // waits for the work to end may save them.
        endFileWork(work);
        if (done)
            done(OperationOutcome::from(error, QString::fromLatin1(fallbackKey)));
    };
    // Both continuations run on the GUI thread (this object's), and not at
    // all once it is gone.
    QtConcurrent::run(m_worker.get(), std::move(fileSteps))
        .then(this,
              [after = std::move(after), finish](const QList<PathMapping> &result) {
                  after(result);
                  finish(nullptr);
              })
        .onFailed(this, [finish] {
            // The worker wraps every error that is no QException; the
            // completion gets the service's own.
            std::exception_ptr error = std::current_exception();
            try {
                std::rethrow_exception(error);
            } catch (const QUnhandledException &wrapped) {
                if (wrapped.exception())
                    error = wrapped.exception();
            } catch (...) { }
            finish(error);
        });
}

void FileOperations::existingNamesInBackground(const QString &folder,
                                               std::function<void(const QSet<QString> &names)> done)
{
    // Counts as file work until `done` has run: the operation it starts
    // then follows without a gap.
    const quint64 work = beginFileWork(FileWorkKind::nameReading);
    FileSystemService &service = m_service;
    QtConcurrent::run(m_worker.get(), [&service, folder] {
        return existingNamesIn(service, folder);
    }).then(this, [this, work, done = std::move(done)](const QSet<QString> &names) {
        done(names);
        endFileWork(work);
    });
}

quint64 FileOperations::beginFileWork(FileWorkKind kind)
{
    m_runningFileWork.append({++m_lastFileWork, kind});
    if (m_runningFileWork.size() == 1)
        Q_EMIT fileWorkRunningChanged(true);
    return m_lastFileWork;
}

void FileOperations::endFileWork(quint64 work)
{
    m_runningFileWork.removeIf([work](const auto &each) { return each.first == work; });
    if (m_runningFileWork.isEmpty())
        Q_EMIT fileWorkRunningChanged(false);
}

std::optional<FileWorkKind> FileOperations::runningFileWork() const
{
    if (m_runningFileWork.isEmpty())
        return std::nullopt;
    return m_runningFileWork.constFirst().second;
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
            // The folder's names are read here, on the worker.
            const std::optional<QList<PathMapping>> plan
                = batchRenamePlanFor(rule, marked, existingNamesIn(service, folder));
            if (plan)
                service.batchRename(*plan);
            return plan.value_or(QList<PathMapping> {});
        },
        [this](const QList<PathMapping> &renamed) {
            if (!renamed.isEmpty())
                applyPathMappings(renamed);
        },
        QT_TRID_NOOP("batchRename.failure.generic"), std::move(done));
}
