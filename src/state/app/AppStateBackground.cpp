// The AppState file operations whose file steps run on the worker thread.

#include "state/app/AppState.h"

#include "model/operations/TransferPlan.h"
#include "services/files/FileSystemService.h"

#include <QFuture>
#include <QThreadPool>
#include <QUnhandledException>
#include <QtConcurrent/QtConcurrentRun>

// Runs fileSteps on the worker pool, then on the GUI thread hands their mappings to after and
// reports success; if the chain throws, it reports the exception instead. The running-work count
// is raised before the task starts and lowered in finish, before done is called, so a completion
// that checks the count already sees this work as ended.
void AppState::runInBackground(std::function<QList<PathMapping>()> fileSteps,
                               std::function<void(const QList<PathMapping> &)> after,
                               Completion done)
{
    beginFileWork();
    // finish captures done by value so that each continuation holds its own copy; done may be
    // empty, and then only the count is lowered.
    const auto finish = [this, done](std::exception_ptr error) {
        endFileWork();
        if (done)
            done(error);
    };
    // Both continuations run on the GUI thread (this object's), and not at
    // all once it is gone.
    QtConcurrent::run(m_fileWorker.get(), std::move(fileSteps))
        .then(this,
              [after = std::move(after), finish](const QList<PathMapping> &result) {
                  // after runs before finish, so the stores and navigators already hold the new
                  // paths when the completion reports success.
                  after(result);
                  finish(nullptr);
              })
        .onFailed(this, [finish] {
            // The worker wraps every error that is no QException; the
            // completion gets the service's own.
            std::exception_ptr error = std::current_exception();
            // Rethrowing is the only way to inspect what an exception_ptr holds; a wrapped
            // exception is unwrapped, and any other exception is passed on as it was caught.
            try {
                std::rethrow_exception(error);
            } catch (const QUnhandledException &wrapped) {
                // A QUnhandledException with no inner exception stays the error itself, so the
                // completion never gets an empty pointer on failure.
                if (wrapped.exception())
                    error = wrapped.exception();
            } catch (...) { }
            finish(error);
        });
}

// Lists the folder on the worker and hands its exact names to done on the GUI thread.
void AppState::existingNamesInBackground(const QString &folder,
                                         std::function<void(const QSet<QString> &names)> done)
{
    // Counts as file work until `done` has run: the operation it starts
    // then follows without a gap.
    beginFileWork();
    FileSystemService &service = m_fileSystemService;
    // The service is captured by reference and the folder by value, so the task reads the folder
    // as it was named at the call.
    QtConcurrent::run(m_fileWorker.get(), [&service, folder] {
        return existingNamesIn(service, folder);
    }).then(this, [this, done = std::move(done)](const QSet<QString> &names) {
        done(names);
        // The count is lowered only after done has started its operation, so the count goes from 1
        // to 2 and back to 1 instead of touching 0 in between.
        endFileWork();
    });
}

void AppState::beginFileWork()
{
    // The old value is compared: 0 to 1 announces true, and 1 to 2 stays silent.
    if (m_runningFileWork++ == 0)
        Q_EMIT fileWorkRunningChanged(true);
}

void AppState::endFileWork()
{
    // Only the step from 1 to 0 announces false, so each call must pair with one earlier
    // beginFileWork.
    if (--m_runningFileWork == 0)
        Q_EMIT fileWorkRunningChanged(false);
}

void AppState::renameInBackground(const QString &path, const QString &newName, Completion done)
{
    FileSystemService &service = m_fileSystemService;
    runInBackground(
        [&service, path, newName] {
            // The mapping pairs the given path with the path the service returns for the renamed
            // item.
            return QList<PathMapping> {PathMapping {path, service.rename(path, newName)}};
        },
        [this](const QList<PathMapping> &renamed) {
            // The step above always yields exactly one mapping, so front() names it.
            applyRename(renamed.front().from, renamed.front().to);
        },
        std::move(done));
}

void AppState::deleteMarkedInBackground(Completion done)
{
    // The targets are read now, on the GUI thread, so marks changed while the step runs do not
    // change what is deleted.
    const QStringList targets = markedPaths();
    FileSystemService &service = m_fileSystemService;
    runInBackground(
        [&service, targets] {
            // With nothing marked, no file is touched, yet done still runs and reports success.
            if (!targets.isEmpty())
                service.moveToTrash(targets);
            return QList<PathMapping> {};
        },
        [this, targets](const QList<PathMapping> &) {
            if (!targets.isEmpty())
                forgetDeleted(targets);
        },
        std::move(done));
}

void AppState::moveMarkedInBackground(const QString &destination,
                                      const QList<ConflictResolution> &resolutions, Completion done)
{
    transferMarkedInBackground(destination, resolutions, /*isMove=*/true, std::move(done));
}

void AppState::copyMarkedInBackground(const QString &destination,
                                      const QList<ConflictResolution> &resolutions, Completion done)
{
    transferMarkedInBackground(destination, resolutions, /*isMove=*/false, std::move(done));
}

void AppState::transferMarkedInBackground(const QString &destination,
                                          const QList<ConflictResolution> &resolutions, bool isMove,
                                          Completion done)
{
    const QStringList targets = markedPaths();
    FileSystemService &service = m_fileSystemService;
    // Planned on the worker, where the destination's names are read; taken
    // up here once the steps are done.
    const auto plan = std::make_shared<std::optional<TransferPlan>>();
    // The shared pointer keeps one plan alive for both continuations; it stays empty when nothing
    // was marked.
    runInBackground(
        [&service, plan, targets, destination, resolutions, isMove] {
            if (targets.isEmpty())
                return QList<PathMapping> {};
            *plan = planTransfer(targets, destination, existingNamesIn(service, destination),
                                 resolutions);
            // A move returns the service's mappings of what really moved; a copy returns none,
            // because the sources keep their paths.
            if (isMove)
                return service.move((*plan)->operations);
            service.copy((*plan)->operations);
            return QList<PathMapping> {};
        },
        [this, plan, isMove](const QList<PathMapping> &moved) {
            // An empty plan means there were no targets, so nothing is carried and no reload is
            // triggered.
            if (*plan && isMove)
                afterMove(**plan, moved);
            else if (*plan)
                afterCopy(**plan);
        },
        std::move(done));
}

void AppState::batchRenameMarkedInBackground(const BatchRenameRule &rule, Completion done)
{
    // The marked items and the folder are copied now, so the worker does not read the tab's state
    // while it runs.
    const BrowserTab *active = activeTab();
    const QList<FileItem> marked
        = active ? active->navigator().view().markedItems() : QList<FileItem> {};
    const QString folder = active ? active->navigator().currentPath() : QString();
    FileSystemService &service = m_fileSystemService;
    runInBackground(
        [&service, rule, marked, folder] {
            if (marked.isEmpty())
                return QList<PathMapping> {};
            // The folder's names are read here, on the worker.
            const std::optional<QList<PathMapping>> plan
                = batchRenamePlanFor(rule, marked, existingNamesIn(service, folder));
            // With no plan, the step renames nothing and returns an empty list, which makes the
            // second continuation skip applyPathMappings.
            if (plan)
                service.batchRename(*plan);
            return plan.value_or(QList<PathMapping> {});
        },
        [this](const QList<PathMapping> &renamed) {
            if (!renamed.isEmpty())
                applyPathMappings(renamed);
        },
        std::move(done));
}
