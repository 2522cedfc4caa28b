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

#include <QPointer>

#include <exception>

namespace {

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

QuitCoordinator::QuitCoordinator(std::function<void()> quit, std::function<Stores()> stores,
                                 QObject *parent)
    : QObject(parent)
    , m_quit(std::move(quit))
    , m_stores(std::move(stores))
{ }

void QuitCoordinator::requestQuit()
{
    if (m_flushing || m_quitCalled)
        return;
    m_flushing = true;
    flushThen(true);
}

void QuitCoordinator::requestFlush()
{
    if (m_flushing || m_quitCalled)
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
