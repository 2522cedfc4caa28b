#include "platform/desktop/LinuxDesktop.h"

#include "platform/files/NativeName.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDesktopServices>
#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcDesktop, "marrowlight.desktop")

const QString kFileManagerService = QStringLiteral("org.freedesktop.FileManager1");
const QString kFileManagerPath = QStringLiteral("/org/freedesktop/FileManager1");

}  // namespace

std::unique_ptr<Desktop> makeSystemDesktop()
{
    return std::make_unique<LinuxDesktop>(QDBusConnection::sessionBus(), [](const QUrl &url) {
        return QDesktopServices::openUrl(url);
    });
}

LinuxDesktop::LinuxDesktop(QDBusConnection bus, UrlOpener openUrl, QObject *parent)
    : QObject(parent)
    , m_bus(std::move(bus))
    , m_openUrl(std::move(openUrl))
{ }

void LinuxDesktop::open(const QString &path, std::function<void()> notOpened)
{
    // A name that is not valid UTF-8 cannot be put in a URL that names it
    // (the window refuses it before it gets here). The opener (xdg-open)
    // answers whether it started: what the application it picks makes of
    // the file is not reported back.
    if (NativeName::isUndecodable(path) || !m_openUrl(QUrl::fromLocalFile(path)))
        notOpened();
}

void LinuxDesktop::reveal(const QString &path, std::function<void()> noFileManager)
{
    // An item whose name is not valid UTF-8 cannot be named to a file
    // manager.
    if (NativeName::isUndecodable(path)) {
        noFileManager();
        return;
    }
    if (!m_bus.isConnected()) {
        fallBack(noFileManager);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        kFileManagerService, kFileManagerPath, kFileManagerService, QStringLiteral("ShowItems"));
    call << QStringList {QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded)} << QString();
    // Asynchronous: a file manager started on demand must not freeze the window.
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, noFileManager = std::move(noFileManager)](QDBusPendingCallWatcher *finished) {
                finished->deleteLater();
                if (finished->isError())
                    fallBack(noFileManager);
            });
}

void LinuxDesktop::fallBack(const std::function<void()> &noFileManager)
{
    if (!m_fallbackLogged) {
        m_fallbackLogged = true;
        qCInfo(lcDesktop) << "No file manager answers on D-Bus; revealing falls back";
    }
    noFileManager();
}
