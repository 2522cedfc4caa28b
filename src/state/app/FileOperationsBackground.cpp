// The worker thread the file steps run on, and the count of the work it has
// not finished.

#include "state/app/FileOperations.h"

#include "model/files/Paths.h"
#include "services/files/FileSystemService.h"

#include <QFuture>
#include <QThreadPool>
#include <QUnhandledException>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>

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
