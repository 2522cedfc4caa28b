#pragma once

#include "platform/desktop/Desktop.h"

#include <QDBusConnection>
#include <QObject>
#include <QUrl>

#include <functional>

// Opens through QDesktopServices::openUrl (xdg-open, started with an argument
// list, never a shell string). Reveals through the file manager's
// org.freedesktop.FileManager1.ShowItems on the session bus; where no bus or
// no file manager answers, the caller's fallback runs instead.
class LinuxDesktop final
    : public QObject
    , public Desktop {
    Q_OBJECT
public:
    using UrlOpener = std::function<bool(const QUrl &)>;

    // `bus` carries the ShowItems call; `openUrl` opens a URL (tests hand in
    // their own of both).
    LinuxDesktop(QDBusConnection bus, UrlOpener openUrl, QObject *parent = nullptr);

    void open(const QString &path, std::function<void()> notOpened) override;
    void reveal(const QString &path, std::function<void()> noFileManager) override;

private:
    void fallBack(const std::function<void()> &noFileManager);

    QDBusConnection m_bus;
    UrlOpener m_openUrl;
    bool m_fallbackLogged = false;
};
