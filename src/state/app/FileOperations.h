#pragma once

#include "model/files/PathMapping.h"
#include "model/operations/BatchRenameRule.h"
#include "model/operations/ConflictResolution.h"
#include "model/operations/TransferMode.h"
#include "model/operations/TransferPlan.h"
#include "state/app/FileWorkKind.h"
#include "state/app/OperationOutcome.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class AppState;
class FileSystemService;
class QThreadPool;

// The operations that change files, on the marked items of the active tab
// of an AppState, and the carrying of the paths they change into every
// navigator and store, so that a changed path reaches every copy of it.
// GUI thread only.
//
// The stores change only after the file-system service has returned: an
// operation that fails leaves every store, navigator and mark as it was.
class FileOperations final : public QObject {
    Q_OBJECT
public:
    // How an operation started in the background ended; runs on the GUI
    // thread.
    using Completion = std::function<void(const OperationOutcome &outcome)>;

    // The tabs (with the stores they hand out) and the service must outlive
    // this object.
    FileOperations(AppState &tabs, FileSystemService &service, QObject *parent = nullptr);
    // Waits for the file step that runs on the worker; what would follow it
    // here is dropped.
    ~FileOperations() override;

    // --- Carrying changed paths -----------------------------------------------

    // Carries renamed or moved paths into the folder settings, every
    // navigator, the visit history, the tags and the bookmarks, in that
    // order, then lists the active tab again.
    void applyPathMappings(const QList<PathMapping> &mappings);
    // After a single rename done through the service.
    void applyRename(const QString &oldPath, const QString &newPath);

    // --- The operations -------------------------------------------------------
    // The window keeps painting and taking keys while files move. The file
    // steps run on one worker thread, one operation at a time in the order
    // they were started; the targets are read at the start (the marked loaded
    // items of the active tab), the names they may clash with on the worker,
    // and the carrying into navigators and stores runs on the GUI thread
    // afterwards, as above. `done` hangs on this object, so a closed sheet
    // never drops it. An operation without targets touches no file and
    // succeeds. A failure reaches `done` as the outcome of the service's own
    // error, and then nothing else has changed.

    // The names in the folder, hidden ones included, read on the worker after
    // the operations started before (a folder of 100,000 items never holds
    // up the window); empty when it cannot be listed (the transfer itself
    // then refuses to replace). `done` runs on the GUI thread, not at all
    // once this object is gone.
    void existingNamesInBackground(const QString &folder,
                                   std::function<void(const QSet<QString> &names)> done);
    // FileSystemService::rename, then applyRename.
    void renameInBackground(const QString &path, const QString &newName, Completion done);
    // Fails with the service's DeleteError. Navigators and the visit history
    // fall back to the nearest surviving folder and the tags of the deleted
    // items go; their bookmarks and folder settings stay.
    void deleteMarkedInBackground(Completion done);
    // The clashing names take `resolutions` in order (see planTransfer). An
    // item an overwrite answer replaced went to the Trash: its tags go, as
    // after a deletion. A copy changes no stored path. Fails with the
    // service's TransferError.
    void transferMarkedInBackground(TransferMode mode, const QString &destination,
                                    const QList<ConflictResolution> &resolutions, Completion done);
    // Does nothing when any new name is unacceptable. Fails with the
    // service's BatchRenameError.
    void batchRenameMarkedInBackground(const BatchRenameRule &rule, Completion done);

    // In the active tab's folder, on this thread; that tab is listed again
    // with the cursor on the new item. A name that is not exactly one path
    // component creates nothing and fails.
    [[nodiscard]] OperationOutcome createFile(const QString &name);
    [[nodiscard]] OperationOutcome createFolder(const QString &name);

    // Whether an operation started in the background (or a reading of names
    // for one) has not yet finished: its paths have not all reached the
    // stores.
    bool isFileWorkRunning() const { return !m_runningFileWork.isEmpty(); }
    // What the worker does now: the oldest unfinished work (they run one at
    // a time, in the order they started); none while nothing runs.
    std::optional<FileWorkKind> runningFileWork() const;

Q_SIGNALS:
    // Turns false only after the last work's paths have reached the stores.
    void fileWorkRunningChanged(bool running);

private:
    QStringList markedPaths() const;
    void reloadActiveTab();
    OperationOutcome createItem(const QString &name,
                                void (FileSystemService::*create)(const QString &));
    // What follows each operation on the GUI thread once its file steps are done.
    void forgetDeleted(const QStringList &targets);
    void afterMove(const TransferPlan &plan, const QList<PathMapping> &moved);
    void afterCopy(const TransferPlan &plan);
    // The names of existingNamesInBackground, read through `service`.
    static QSet<QString> existingNamesIn(FileSystemService &service, const QString &folder);
    // Counts the work on the worker that has not finished; the number
    // identifies one piece of it.
    quint64 beginFileWork(FileWorkKind kind);
    void endFileWork(quint64 work);
    // Runs `fileSteps` on the worker, then `after` with its result here; an
    // error that is none of the file operations' own fails with the text of
    // `fallbackKey`.
    void runInBackground(FileWorkKind kind, std::function<QList<PathMapping>()> fileSteps,
                         std::function<void(const QList<PathMapping> &)> after,
                         const char *fallbackKey, Completion done);

    AppState &m_tabs;
    FileSystemService &m_service;
    // The unfinished work in the order it started.
    QList<std::pair<quint64, FileWorkKind>> m_runningFileWork;
    quint64 m_lastFileWork = 0;
    // Last, so that it is destroyed first: its destructor waits for the
    // running file step, which uses the service.
    std::unique_ptr<QThreadPool> m_worker;
};
