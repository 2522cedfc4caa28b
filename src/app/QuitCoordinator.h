#pragma once

#include "model/basics/LocalizedText.h"
#include "services/scheduling/Scheduler.h"

#include <QCoroTask>
#include <QObject>

#include <chrono>
#include <functional>

class AppSettingsStore;
class AppState;
class BookmarkStore;
class FileOperations;
class FileSearchStore;
class FolderSettingsStore;
class SessionStore;
class TagStore;
class VisitHistoryStore;

// The one way the program ends: the Quit command, closing the window, a
// termination signal and the session manager all come here. It writes the
// session and every store's file at once (instead of waiting for their
// debounced saves), lets the file search write its pending checkpoint, and
// only then lets the process end.
//
// A quit first waits for the file work that runs in the background (a move,
// a deletion, a rename): once the event loop has stopped, nothing would
// carry the items' new paths into the tags, bookmarks, folder settings and
// session, and those would name the old places for good. When the wait
// takes longer than `noticeDelay`, waitingForFileWork says what it waits
// for; a quit requested again while waiting only says it again.
//
// The stores to save are asked for when a flush starts: before the start-up
// has loaded them there are none, and a request then saves nothing. A request
// while a flush runs is ignored; a save requested while the quit waits for
// file work runs at once. A store whose save fails does not stop the others,
// nor the quit.
// GUI thread only.
class QuitCoordinator final : public QObject {
    Q_OBJECT
public:
    struct Stores {
        AppState *appState = nullptr;
        SessionStore *sessionStore = nullptr;
        FolderSettingsStore *folderSettings = nullptr;
        AppSettingsStore *appSettings = nullptr;
        BookmarkStore *bookmarks = nullptr;
        VisitHistoryStore *visitHistory = nullptr;
        TagStore *tags = nullptr;
        FileSearchStore *fileSearch = nullptr;
        // The file work a quit waits for.
        FileOperations *fileOperations = nullptr;
    };

    // How long a quit waits for file work before it says so.
    static constexpr std::chrono::milliseconds noticeDelay {400};

    // `quit` ends the event loop once everything is written
    // (QCoreApplication::quit in the program); `stores` names what there is
    // to save at that moment (none: nothing). The scheduler times the
    // notice and must outlive this object.
    QuitCoordinator(Scheduler &scheduler, std::function<void()> quit,
                    std::function<Stores()> stores = {}, QObject *parent = nullptr);
    ~QuitCoordinator() override;

    bool isFlushing() const { return m_flushing; }
    bool hasQuit() const { return m_quitCalled; }
    // Whether a quit waits for file work to end.
    bool isWaitingForFileWork() const { return m_waiting; }

    // Waits for the file work, flushes, then quits. Ignored while a flush
    // runs or after the quit; while waiting it only repeats the notice.
    void requestQuit();
    // Flushes without quitting (the session manager's request to save).
    void requestFlush();

Q_SIGNALS:
    void flushFinished();
    // The quit waits for file work: `notice` says for which ("Waiting for
    // the move to finish…"). Emitted once the wait has lasted noticeDelay,
    // and again for each quit requested while it lasts.
    void waitingForFileWork(const LocalizedText &notice);

private:
    QCoro::Task<> quitAfterFileWork();
    QCoro::Task<> flushThen(bool quit);
    QCoro::Task<> flushStores();
    void showNotice();

    Scheduler &m_scheduler;
    std::function<void()> m_quit;
    std::function<Stores()> m_stores;
    bool m_waiting = false;
    bool m_flushing = false;
    bool m_quitCalled = false;
    Scheduler::Token m_noticeTimer = 0;
};
