#include "app/QuitCoordinator.h"

#include "search/store/FileSearchStore.h"
#include "services/logging/Log.h"
#include "services/stores/AppSettingsStore.h"
#include "services/stores/BookmarkStore.h"
#include "services/stores/FolderSettingsStore.h"
#include "services/stores/SessionStore.h"
#include "services/stores/TagStore.h"
#include "services/stores/VisitHistoryStore.h"
#include "state/app/AppState.h"
#include "state/app/FileOperations.h"

#include <QCoroSignal>
#include <QPointer>

#include <exception>

namespace {

QString noticeKey(std::optional<FileWorkKind> kind)
{
    switch (kind.value_or(FileWorkKind::nameReading)) {
    case FileWorkKind::rename:
        return QStringLiteral(QT_TRID_NOOP("quit.waiting.rename"));
    case FileWorkKind::moveToTrash:
        return QStringLiteral(QT_TRID_NOOP("quit.waiting.moveToTrash"));
    case FileWorkKind::move:
        return QStringLiteral(QT_TRID_NOOP("quit.waiting.move"));
    case FileWorkKind::copy:
        return QStringLiteral(QT_TRID_NOOP("quit.waiting.copy"));
    case FileWorkKind::batchRename:
        return QStringLiteral(QT_TRID_NOOP("quit.waiting.batchRename"));
    case FileWorkKind::nameReading:
        break;
    }
    // Reading a folder's names leads to an operation not yet started.
    return QStringLiteral(QT_TRID_NOOP("quit.waiting.fileOperation"));
}

// A step that throws anything is logged and skipped: the next file still
// gets written and the program still ends.
template<typename Step>
void runStep(const char *what, Step &&step)
{
    try {
        step();
    } catch (const std::exception &error) {
        ML_LOG(LogCategory::persistence,
               QStringLiteral("Quit: saving %1 failed: %2")
                   .arg(QLatin1String(what), QString::fromUtf8(error.what())),
               LogLevel::warn);
    }
}

}  // namespace

QuitCoordinator::QuitCoordinator(Scheduler &scheduler, std::function<void()> quit,
                                 std::function<Stores()> stores, QObject *parent)
    : QObject(parent)
    , m_scheduler(scheduler)
    , m_quit(std::move(quit))
    , m_stores(std::move(stores))
{ }

QuitCoordinator::~QuitCoordinator()
{
    m_scheduler.cancel(m_noticeTimer);
}

void QuitCoordinator::requestQuit()
{
    if (m_waiting) {
        // Not a way to cut the work short: that would lose its new paths.
        showNotice();
        return;
    }
    if (m_flushing || m_quitCalled)
        return;
    m_flushing = true;
    quitAfterFileWork();
}

QCoro::Task<> QuitCoordinator::quitAfterFileWork()
{
    QPointer<QuitCoordinator> self(this);
    const Stores stores = m_stores ? m_stores() : Stores {};
    QPointer<FileOperations> work = stores.fileOperations;
    if (work && work->isFileWorkRunning()) {
        m_waiting = true;
        m_noticeTimer = m_scheduler.schedule(noticeDelay, [this] {
            m_noticeTimer = 0;
            showNotice();
        });
        // The work's end is signalled after its paths have reached the
        // stores; a new operation started meanwhile is waited for too.
        while (work && work->isFileWorkRunning()) {
            co_await qCoro(work.data(), &FileOperations::fileWorkRunningChanged);
            if (!self)
                co_return;
        }
        m_waiting = false;
        m_scheduler.cancel(m_noticeTimer);
        m_noticeTimer = 0;
    }
    co_await flushThen(true);
}

void QuitCoordinator::showNotice()
{
    const Stores stores = m_stores ? m_stores() : Stores {};
    const std::optional<FileWorkKind> kind
        = stores.fileOperations ? stores.fileOperations->runningFileWork() : std::nullopt;
    Q_EMIT waitingForFileWork(LocalizedText::fromKey(noticeKey(kind)));
}

void QuitCoordinator::requestFlush()
{
    // While a quit waits for file work the session manager's save still
    // runs: the session may end before the work does. The quit saves again
    // once the work's paths have reached the stores.
    if ((m_flushing && !m_waiting) || m_quitCalled)
        return;
    m_flushing = true;
    flushThen(false);
}

QCoro::Task<> QuitCoordinator::flushThen(bool quit)
{
    QPointer<QuitCoordinator> self(this);
    co_await flushStores();
    if (!self)
        co_return;
    m_flushing = false;
    if (quit)
        m_quitCalled = true;
    Q_EMIT flushFinished();
    if (quit && m_quit)
        m_quit();
}

QCoro::Task<> QuitCoordinator::flushStores()
{
    // Each store's pending debounced save is dropped by its saveNow, so no
    // late write can follow these.
    const Stores s = m_stores ? m_stores() : Stores {};
    if (s.sessionStore && s.appState)
        runStep("the session", [&] { s.sessionStore->saveNow(s.appState->sessionSnapshot()); });
    if (s.folderSettings)
        runStep("the folder settings", [&] { s.folderSettings->saveNow(); });
    if (s.appSettings)
        runStep("the settings", [&] { s.appSettings->saveNow(); });
    if (s.bookmarks)
        runStep("the bookmarks", [&] { s.bookmarks->saveNow(); });
    if (s.visitHistory)
        runStep("the visit history", [&] { s.visitHistory->saveNow(); });
    if (s.tags)
        runStep("the tags", [&] { s.tags->saveNow(); });
    if (QPointer<FileSearchStore> search = s.fileSearch)
        co_await search->flushPendingCheckpoint();
}
