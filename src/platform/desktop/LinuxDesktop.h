#pragma once

#include "platform/desktop/Desktop.h"

#include <QDBusConnection>
#include <QObject>

#include <chrono>
#include <functional>

// Opens through the desktop's opener, xdg-open, started with the path as
// its one argument (never a shell string). Only its answer that it found no
// application for the file (status 3) counts as not opened: its other
// failures (the application it picked failed or could not start, the file
// is gone) are the opener's own, not to be mended by starting another.
// Reveals through the file manager's org.freedesktop.FileManager1.ShowItems
// on the session bus; where no bus or no file manager answers, the caller's
// fallback runs instead.
class LinuxDesktop final
    : public QObject
    , public Desktop {
    Q_OBJECT
public:
    // How a file is handed to the desktop's opener.
    struct Opener {
        // Looked up on the search path at every open, when a bare name.
        QString program;
        // Its "found nothing" (status 3) within this time of the start is
        // its answer before any application saw the file. Later, it follows
        // applications that had it: without a desktop, xdg-open hands the
        // file to the viewers run-mailcap and mimeopen pick, then to each
        // browser it knows, goes on when one ends with a failure, and says
        // it found nothing only after the last, maybe once the user has
        // closed the file in one.
        std::chrono::milliseconds answerTime;
    };

    // `bus` carries the ShowItems call (tests hand in their own bus and
    // opener).
    LinuxDesktop(QDBusConnection bus, Opener opener, QObject *parent = nullptr);
    ~LinuxDesktop() override;

    // Returns at once; the opener runs as a child process of the desktop
    // object, watched from the event loop. One still running when the desktop
    // is destroyed is left to run, and its `failed` never runs.
    void open(const QString &path, OpenFailed failed) override;
    void reveal(const QString &path, std::function<void()> noFileManager) override;

private:
    void fallBack(const std::function<void()> &noFileManager);

    QDBusConnection m_bus;
    Opener m_opener;
    bool m_fallbackLogged = false;
    bool m_noOpenerLogged = false;
};
