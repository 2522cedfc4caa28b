#include "platform/desktop/LinuxDesktop.h"

#include "platform/files/NativeName.h"
#include "support/TempTree.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A file manager on a private bus that records what it was asked to show.
class FakeFileManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    QStringList shown;

public Q_SLOTS:
    void ShowItems(const QStringList &uris, const QString &startupId)
    {
        Q_UNUSED(startupId);
        shown += uris;
    }
};

// A session bus of the test's own, ended with the test.
class PrivateBus {
public:
    PrivateBus()
    {
        m_daemon.start(QStringLiteral("dbus-daemon"),
                       {QStringLiteral("--session"), QStringLiteral("--nofork"),
                        QStringLiteral("--print-address=1")});
        if (m_daemon.waitForReadyRead(5000))
            m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    }
    ~PrivateBus()
    {
        for (const QString &name : m_names)
            QDBusConnection::disconnectFromBus(name);
        m_daemon.kill();
        m_daemon.waitForFinished();
    }
    bool isValid() const { return !m_address.isEmpty(); }
    QDBusConnection connect(const QString &name)
    {
        m_names << name;
        return QDBusConnection::connectToBus(m_address, name);
    }

private:
    QProcess m_daemon;
    QString m_address;
    QStringList m_names;
};

struct Opened {
    QList<QUrl> urls;
    bool started = true;  // what the opener answers
    LinuxDesktop::UrlOpener opener()
    {
        return [this](const QUrl &url) {
            urls << url;
            return started;
        };
    }
};

// The file itself goes to the opener, whose answer (whether it could start)
// is the desktop's.
TEST(LinuxDesktop, OpensTheFileItselfAndSaysWhetherTheOpenerStarted)
{
    Opened opened;
    LinuxDesktop desktop(QDBusConnection(QStringLiteral("no such bus")), opened.opener());
    int notOpened = 0;
    desktop.open("/tmp/some folder/a b.txt", [&notOpened] { ++notOpened; });
    EXPECT_EQ(opened.urls, QList<QUrl> {QUrl::fromLocalFile("/tmp/some folder/a b.txt")});
    EXPECT_EQ(notOpened, 0);
    opened.started = false;
    desktop.open("/tmp/a.txt", [&notOpened] { ++notOpened; });
    EXPECT_EQ(notOpened, 1);
}

// The caller's fallback runs where no file manager can be asked; the
// desktop opens nothing itself.
TEST(LinuxDesktop, WithoutABusRevealFallsBack)
{
    Opened opened;
    LinuxDesktop desktop(QDBusConnection(QStringLiteral("no such bus")), opened.opener());
    int fellBack = 0;
    desktop.reveal("/tmp/some folder/a b.txt", [&fellBack] { ++fellBack; });
    EXPECT_EQ(fellBack, 1);
    EXPECT_TRUE(opened.urls.isEmpty());
}

// A name that is not valid UTF-8 has no URL that names it: it is not
// opened, and no file manager is asked to show it.
TEST(LinuxDesktop, AnUndecodableNameIsNotOpenedAndItsRevealFallsBack)
{
    Opened opened;
    LinuxDesktop desktop(QDBusConnection(QStringLiteral("no such bus")), opened.opener());
    const QString undecodable = "/tmp/some folder/" + NativeName::decode("bad\xff");
    int notOpened = 0;
    desktop.open(undecodable, [&notOpened] { ++notOpened; });
    EXPECT_EQ(notOpened, 1);
    int fellBack = 0;
    desktop.reveal(undecodable, [&fellBack] { ++fellBack; });
    EXPECT_EQ(fellBack, 1);
    EXPECT_TRUE(opened.urls.isEmpty());
}

TEST(LinuxDesktop, RevealAsksTheFileManagerOnTheBus)
{
    if (QStandardPaths::findExecutable("dbus-daemon").isEmpty())
        GTEST_SKIP() << "dbus-daemon is not installed";
    PrivateBus bus;
    ASSERT_TRUE(bus.isValid());
    QDBusConnection server = bus.connect("file-manager");
    FakeFileManager fileManager;
    ASSERT_TRUE(server.registerObject("/org/freedesktop/FileManager1", &fileManager,
                                      QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(server.registerService("org.freedesktop.FileManager1"));

    Opened opened;
    LinuxDesktop desktop(bus.connect("client"), opened.opener());
    bool fellBack = false;
    desktop.reveal("/tmp/a b/c#d.txt", [&fellBack] { fellBack = true; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return !fileManager.shown.isEmpty(); }, 5000));
    EXPECT_EQ(fileManager.shown, QStringList {"file:///tmp/a%20b/c%23d.txt"});
    QCoreApplication::processEvents();
    EXPECT_FALSE(fellBack);
    EXPECT_TRUE(opened.urls.isEmpty());
}

TEST(LinuxDesktop, RevealFallsBackWhenNoFileManagerAnswers)
{
    if (QStandardPaths::findExecutable("dbus-daemon").isEmpty())
        GTEST_SKIP() << "dbus-daemon is not installed";
    PrivateBus bus;
    ASSERT_TRUE(bus.isValid());
    Opened opened;
    LinuxDesktop desktop(bus.connect("client"), opened.opener());
    bool fellBack = false;
    desktop.reveal("/tmp/a/b.txt", [&fellBack] { fellBack = true; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return fellBack; }, 5000));
    EXPECT_TRUE(opened.urls.isEmpty());
}

}  // namespace

#include "LinuxDesktopTest.moc"
