// The real program on a virtual display: it starts on a fresh home, shows
// its window, takes keys (down, into a folder, back, a sheet's shortcut
// twice, the settings window's Ctrl+W, Shift+F10) and, sent SIGTERM, writes
// every data file before it ends.
//
// Needs xvfb-run and xdotool (scripts/install-deps.sh installs them); skips
// without them. Every wait is for a condition, with generous limits for a
// loaded machine.

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include "support/DataFilePlaces.h"

#include <gtest/gtest.h>

#include <csignal>

namespace {

using namespace std::chrono_literals;

constexpr int kStartLimitMs = 120'000;
constexpr int kStepLimitMs = 60'000;

using DataFilePlaces::kDataFiles;

QJsonObject readJson(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

class EndToEndTest : public testing::Test {
protected:
    QTemporaryDir home;
    QProcess display;  // xvfb-run with the program inside
    QString displayName;
    QString authority;
    qint64 programPid = 0;

    QString dataFile(const QString &name) const
    {
        return DataFilePlaces::pathOf(home.path(), name);
    }

    void SetUp() override
    {
        for (const char *tool : {"xvfb-run", "xdotool"}) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                GTEST_SKIP() << tool << " is not installed";
        }
        ASSERT_TRUE(home.isValid());
        // Two empty folders: keys pressed again inside one change nothing.
        ASSERT_TRUE(QDir(home.path()).mkpath("alpha"));
        ASSERT_TRUE(QDir(home.path()).mkpath("beta"));
        ASSERT_TRUE(QDir(home.path()).mkpath("run"));
        QFile::setPermissions(home.filePath("run"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void TearDown() override
    {
        if (display.state() != QProcess::NotRunning) {
            if (programPid > 0)
                ::kill(pid_t(programPid), SIGKILL);
            display.waitForFinished(30'000);
        }
    }

    void start()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char *name :
             {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY", "XDG_CONFIG_HOME",
              "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
            environment.remove(QString::fromLatin1(name));
        environment.insert("HOME", home.path());
        environment.insert("XDG_RUNTIME_DIR", home.filePath("run"));
        environment.insert("LANG", "C.UTF-8");
        // No session bus: nothing may start one on the virtual display.
        environment.insert("DBUS_SESSION_BUS_ADDRESS", "disabled:");
        display.setProcessEnvironment(environment);
        display.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The shell tells where the display is and becomes the program.
        const QString inner = QStringLiteral(
            "printf '%s\\n%s\\n%s\\n' \"$DISPLAY\" \"$XAUTHORITY\" \"$$\" > \"$HOME/run/where\" && "
            "exec \"$0\"");
        display.start("xvfb-run",
                      {"-a", "-s", "-screen 0 1280x800x24", "/bin/sh", "-c", inner,
                       QStringLiteral(ML_PROGRAM)});
        ASSERT_TRUE(display.waitForStarted(30'000));
        const QString where = home.filePath("run/where");
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                QFile file(where);
                return file.open(QIODevice::ReadOnly) && file.readAll().count('\n') == 3;
            },
            kStartLimitMs));
        QFile file(where);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromLocal8Bit(file.readAll()).split('\n');
        displayName = lines.at(0);
        authority = lines.at(1);
        programPid = lines.at(2).toLongLong();
        ASSERT_GT(programPid, 0);
    }

    // Runs xdotool on the virtual display; its standard output.
    QString xdotool(const QStringList &arguments)
    {
        QProcess tool;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", displayName);
        environment.insert("XAUTHORITY", authority);
        tool.setProcessEnvironment(environment);
        tool.start("xdotool", arguments);
        if (!tool.waitForFinished(kStepLimitMs))
            tool.kill();
        return QString::fromLocal8Bit(tool.readAllStandardOutput()).trimmed();
    }

    QString waitForWindow()
    {
        QString window;
        const bool shown = QTest::qWaitFor(
            [&] {
                window = xdotool({"search", "--onlyvisible", "--pid", QString::number(programPid)})
                             .section('\n', 0, 0);
                return !window.isEmpty();
            },
            kStartLimitMs);
        return shown ? window : QString();
    }

    // The program's windows on screen: the main window, its sheets, the
    // settings window, an open menu.
    QStringList visibleWindows()
    {
        return xdotool({"search", "--onlyvisible", "--pid", QString::number(programPid)})
            .split('\n', Qt::SkipEmptyParts);
    }

    // The folder the program last entered, from its saved visit history.
    QString lastVisit() const
    {
        const QJsonArray entries = readJson(dataFile("visit-history.json"))["entries"].toArray();
        if (entries.isEmpty())
            return {};
        const QUrl url(entries.first().toObject()["url"].toString());
        return QDir::cleanPath(url.isLocalFile() ? url.toLocalFile() : url.toString());
    }
};

TEST_F(EndToEndTest, KeysMoveThroughFoldersAndSigtermWritesEveryDataFile)
{
    start();
    const QString window = waitForWindow();
    ASSERT_FALSE(window.isEmpty()) << "no window appeared";
    xdotool({"windowfocus", "--sync", window});

    // The home folder is listed in the background: until its rows are there
    // the keys find no row, so they are pressed again until a folder opens.
    const QString alpha = home.filePath("alpha");
    const QString beta = home.filePath("beta");
    const auto enteredAFolder = [&] { return lastVisit() == alpha || lastVisit() == beta; };
    bool entered = false;
    for (int attempt = 0; attempt < 12 && !entered; ++attempt) {
        xdotool({"key", "--clearmodifiers", "Down", "Return"});
        entered = QTest::qWaitFor(enteredAFolder, 5'000);
    }
    ASSERT_TRUE(entered) << "Down and Return never opened a folder";

    xdotool({"key", "--clearmodifiers", "b"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return lastVisit() == home.path(); }, kStepLimitMs))
        << "going back never returned home";

    // Window-level keys, which only a real display delivers as a user's: a
    // shortcut pressed while a window-modal sheet blocks the window, the
    // settings window's own Ctrl+W, the desktop's context-menu key. After a
    // window closes the bare server gives the keyboard to nobody, so the
    // main window is focused again before the next step.
    const qsizetype alone = visibleWindows().size();
    const auto pressAndCount = [&](const char *key, qsizetype expected) {
        xdotool({"key", "--clearmodifiers", key});
        return QTest::qWaitFor([&] { return visibleWindows().size() == expected; }, kStepLimitMs);
    };
    ASSERT_TRUE(pressAndCount("ctrl+f", alone + 1)) << "Ctrl+F opened no sheet";
    ASSERT_TRUE(pressAndCount("ctrl+f", alone)) << "Ctrl+F in the sheet did not close it";
    xdotool({"windowfocus", "--sync", window});
    ASSERT_TRUE(pressAndCount("ctrl+comma", alone + 1)) << "Ctrl+, opened no settings window";
    ASSERT_TRUE(pressAndCount("ctrl+w", alone)) << "Ctrl+W did not close the settings";
    xdotool({"windowfocus", "--sync", window});
    ASSERT_TRUE(pressAndCount("shift+F10", alone + 1)) << "Shift+F10 showed no menu";
    ASSERT_TRUE(pressAndCount("Escape", alone)) << "Escape left the menu open";

    // The data files the program has written by itself so far go, so that
    // the quit must write every one.
    for (const QString &name : kDataFiles)
        QFile::remove(dataFile(name));
    ASSERT_EQ(::kill(pid_t(programPid), SIGTERM), 0);
    ASSERT_TRUE(display.waitForFinished(kStepLimitMs)) << "the program did not end";

    for (const QString &name : kDataFiles) {
        QFile file(dataFile(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString() << " was not written";
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << name.toStdString();
        EXPECT_EQ(document.object()["schemaVersion"].toInt(), 1) << name.toStdString();
    }
    const QJsonObject session = readJson(dataFile("session.json"));
    // Ctrl+W closed the settings window, not the tab.
    ASSERT_EQ(session["tabs"].toArray().size(), 1);
    const QJsonObject tab = session["tabs"].toArray().first().toObject();
    EXPECT_EQ(tab["currentPath"].toString(), home.path());
    EXPECT_EQ(tab["history"].toArray().size(), 2);
    EXPECT_EQ(tab["historyIndex"].toInt(), 0);
}

}  // namespace
