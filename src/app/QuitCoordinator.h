#pragma once

#include <QCoroTask>
#include <QObject>

#include <functional>

class AppSettingsStore;
class AppState;
class BookmarkStore;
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
// The stores to save are asked for when a flush starts: before the start-up
// has loaded them there are none, and a request then saves nothing. A request while a flush runs is
// ignored. A store whose save fails does not stop the others, nor the quit.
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
    };

    // `quit` ends the event loop once everything is written
    // (QCoreApplication::quit in the program); `stores` names what there is
    // to save at that moment (none: nothing).
    explicit QuitCoordinator(std::function<void()> quit, std::function<Stores()> stores = {},
                             QObject *parent = nullptr);

    bool isFlushing() const { return m_flushing; }
    bool hasQuit() const { return m_quitCalled; }

    // Flushes, then quits. Ignored while a flush runs or after the quit.
    void requestQuit();
    // Flushes without quitting (the session manager's request to save).
    void requestFlush();

Q_SIGNALS:
    void flushFinished();

private:
    QCoro::Task<> flushThen(bool quit);
    QCoro::Task<> flushStores();

    std::function<void()> m_quit;
    std::function<Stores()> m_stores;
    bool m_flushing = false;
    bool m_quitCalled = false;
};
