#include "platform/desktop/LinuxDesktop.h"

#include "platform/files/NativeName.h"
#include "support/FakeXdgOpen.h"
#include "support/LabeledRow.h"
#include "support/TempTree.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <ostream>

// Found by argument-dependent lookup, so in the failure's own namespace.
static void PrintTo(const DesktopOpenFailure &failure, std::ostream *out)
{
    *out << (failure.kind == DesktopOpenFailure::Case::notOpened ? "notOpened" : "openerFailed")
         << ' ' << failure.status;
}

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

const QDBusConnection noBus(QStringLiteral("no such bus"));

// What the desktop told of one open, in order.
using Told = QList<DesktopOpenFailure>;

// The file itself goes to the opener as its one argument; only the opener's
// answer that it found no application for the file (xdg-open's status 3)
// counts as not opened. Its other failures come after it picked an
// application, or say the file cannot be opened by any: they are told as
// its own, with its status, for the caller to explain where it can, but
// never as not opened (another application would open the file twice, or
// fail the same way). A "found nothing" after its answer time follows
// applications it tried (without a desktop, xdg-open goes on to the next
// viewer or browser when one ends with a failure), which have had their say.
struct OpenerCase : LabeledRow {
    int status;
    std::chrono::milliseconds answerTime;
    Told told;
};

class LinuxDesktopOpen : public testing::TestWithParam<OpenerCase> { };

TEST_P(LinuxDesktopOpen, TellsFoundNothingApartFromTheOpenersFailure)
{
    const FakeXdgOpen fake(GetParam().status, GetParam().answerTime);
    LinuxDesktop desktop(noBus, fake.opener());
    Told told;
    desktop.open("/tmp/some folder/a b'$(x).txt",
                 [&told](const DesktopOpenFailure &failure) { told << failure; });
    ASSERT_TRUE(openersEnded(desktop));
    EXPECT_EQ(fake.arguments(), "/tmp/some folder/a b'$(x).txt\n");
    EXPECT_EQ(told, GetParam().told);
}

using Failure = DesktopOpenFailure;

INSTANTIATE_TEST_SUITE_P(
    Answers, LinuxDesktopOpen,
    testing::Values(
        OpenerCase {"opened", 0, std::chrono::hours(1), {}},
        OpenerCase {"foundNothing", 3, std::chrono::hours(1), {Failure::notOpened()}},
        OpenerCase {"applicationFailed", 4, std::chrono::hours(1), {Failure::openerFailed(4)}},
        OpenerCase {
            "applicationFailedLater", 4, std::chrono::milliseconds(0), {Failure::openerFailed(4)}},
        OpenerCase {"foundNothingAfterApplicationsHadIt", 3, std::chrono::milliseconds(0), {}},
        OpenerCase {"badArguments", 1, std::chrono::hours(1), {Failure::openerFailed(1)}},
        OpenerCase {"fileGone", 2, std::chrono::hours(1), {Failure::openerFailed(2)}},
        OpenerCase {"fileUnreadable", 5, std::chrono::hours(1), {Failure::openerFailed(5)}}),
    rowName);

// Without a desktop session, xdg-open runs the application it picks and
// ends with 4 when that fails: a viewer that refuses the file has shown its
// error already, so the failure is the opener's own, never "not opened",
// however soon it ends.
TEST(LinuxDesktop, AnApplicationTheOpenerRanThatFailsAtOnceIsNotFollowed)
{
    const FakeXdgOpen fake(FakeXdgOpen::ApplicationEnding {1});
    LinuxDesktop desktop(noBus, fake.opener());
    Told told;
    desktop.open("/tmp/a b.txt", [&told](const DesktopOpenFailure &failure) { told << failure; });
    ASSERT_TRUE(openersEnded(desktop));
    EXPECT_EQ(fake.applicationRuns(), "/tmp/a b.txt\n");
    EXPECT_EQ(told, Told {DesktopOpenFailure::openerFailed(4)});
}

// Where there is no opener to ask, or it cannot run, the file was not opened.
TEST(LinuxDesktop, AnOpenerThatIsMissingOrCannotRunDoesNotOpen)
{
    TempTree tree {{"not-a-program", "#!/bin/sh\n"}};
    for (const QString &program : {tree.path("missing"), tree.path("not-a-program"),
                                   QStringLiteral("no-such-opener-here")}) {
        SCOPED_TRACE(program.toStdString());
        LinuxDesktop desktop(noBus, {program, std::chrono::hours(1)});
        Told told;
        desktop.open("/tmp/a.txt", [&told](const DesktopOpenFailure &failure) { told << failure; });
        ASSERT_TRUE(openersEnded(desktop));
        EXPECT_EQ(told, Told {DesktopOpenFailure::notOpened()});
    }
}

// Quitting must not end an application the user still has open: without a
// desktop session it is the child of xdg-open, which waits for it. The
// opener left running goes once it ends, and the desktop that is gone hears
// nothing of it.
TEST(LinuxDesktop, AnOpenerStillRunningOutlivesTheDesktop)
{
    const FakeXdgOpen fake(/*status=*/3, std::chrono::hours(1), FakeXdgOpen::Start::whenLetGo);
    auto desktop = std::make_unique<LinuxDesktop>(noBus, fake.opener());
    Told told;
    desktop->open("/tmp/a.txt", [&told](const DesktopOpenFailure &failure) { told << failure; });
    const QList<QProcess *> openers = desktop->findChildren<QProcess *>();
    ASSERT_EQ(openers.size(), 1);
    const QPointer<QProcess> opener = openers.first();
    desktop.reset();

    ASSERT_TRUE(fake.letGo());
    EXPECT_TRUE(QTest::qWaitFor([&] { return fake.arguments() == "/tmp/a.txt\n"; }, 20'000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return opener.isNull(); }, 20'000));
    EXPECT_EQ(told, Told {});
}

// The caller's fallback runs where no file manager can be asked; the
// desktop opens nothing itself.
TEST(LinuxDesktop, WithoutABusRevealFallsBack)
{
    const FakeXdgOpen fake;
    LinuxDesktop desktop(noBus, fake.opener());
    int fellBack = 0;
    desktop.reveal("/tmp/some folder/a b.txt", [&fellBack] { ++fellBack; });
    EXPECT_EQ(fellBack, 1);
    ASSERT_TRUE(openersEnded(desktop));
    EXPECT_EQ(fake.arguments(), "");
}

// A name that is not valid UTF-8 has no URL that names it: it is not
// opened, and no file manager is asked to show it.
TEST(LinuxDesktop, AnUndecodableNameIsNotOpenedAndItsRevealFallsBack)
{
    const FakeXdgOpen fake;
    LinuxDesktop desktop(noBus, fake.opener());
    const QString undecodable = "/tmp/some folder/" + NativeName::decode("bad\xff");
    Told told;
    desktop.open(undecodable, [&told](const DesktopOpenFailure &failure) { told << failure; });
    EXPECT_EQ(told, Told {DesktopOpenFailure::notOpened()});
    int fellBack = 0;
    desktop.reveal(undecodable, [&fellBack] { ++fellBack; });
    EXPECT_EQ(fellBack, 1);
    ASSERT_TRUE(openersEnded(desktop));
    EXPECT_EQ(fake.arguments(), "");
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

    const FakeXdgOpen fake;
    LinuxDesktop desktop(bus.connect("client"), fake.opener());
    bool fellBack = false;
    desktop.reveal("/tmp/a b/c#d.txt", [&fellBack] { fellBack = true; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return !fileManager.shown.isEmpty(); }, 5000));
    EXPECT_EQ(fileManager.shown, QStringList {"file:///tmp/a%20b/c%23d.txt"});
    QCoreApplication::processEvents();
    EXPECT_FALSE(fellBack);
    EXPECT_EQ(fake.arguments(), "");
}

TEST(LinuxDesktop, RevealFallsBackWhenNoFileManagerAnswers)
{
    if (QStandardPaths::findExecutable("dbus-daemon").isEmpty())
        GTEST_SKIP() << "dbus-daemon is not installed";
    PrivateBus bus;
    ASSERT_TRUE(bus.isValid());
    const FakeXdgOpen fake;
    LinuxDesktop desktop(bus.connect("client"), fake.opener());
    bool fellBack = false;
    desktop.reveal("/tmp/a/b.txt", [&fellBack] { fellBack = true; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return fellBack; }, 5000));
    EXPECT_EQ(fake.arguments(), "");
}

}  // namespace

#include "LinuxDesktopTest.moc"
