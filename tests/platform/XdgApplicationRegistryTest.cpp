/*
 * Tests XdgApplicationRegistry over a temporary tree that stands in for the XDG folders. There is
 * a user config folder, a user data folder ("home") and one system data folder, and the desktop is
 * "gnome". Each test writes its own desktop files and mimeapps or cache lists, then builds a
 * registry and asks it for the candidates or the default for a file. open is checked through
 * RecordingLauncher, which records starts instead of running them. The last registry test uses the
 * real launcher and a script. PATH overrides decide whether a terminal can be found.
 */
#include "platform/desktop/XdgApplicationRegistry.h"
#include "platform/desktop/ProcessLauncher.h"
#include "support/EnvironmentOverride.h"
#include "support/TempTree.h"

#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Records each start instead of running it, so tests can compare the program, its arguments and
// the working folder exactly.
class RecordingLauncher final : public ProcessLauncher {
public:
    struct Start {
        QString program;
        QStringList arguments;
        QString workingDirectory;
    };
    QList<Start> starts;

    void startDetached(const QString &program, const QStringList &arguments,
                       const QString &workingDirectory) override
    {
        starts.append({program, arguments, workingDirectory});
    }
};

// For example, desktopFile("A", "text/plain;") gives Name=A and Exec=A %f. `extra` is appended as
// is after the MimeType line, so it must end in its own newline.
QByteArray desktopFile(const char *name, const char *mimeTypes, const char *extra = "")
{
    return QByteArray("[Desktop Entry]\nType=Application\nName=") + name + "\nExec=" + name
        + " %f\nMimeType=" + mimeTypes + "\n" + extra;
}

// A user's data and config folders over one system data folder, each with
// its own desktop files, and a text file to open.
class XdgRegistryTest : public testing::Test {
protected:
    // No entry creates "etc", so the system config folder named in folders() exists in no test.
    TempTree tree {{"config/", ""},
                   {"home/applications/", ""},
                   {"system/applications/", ""},
                   {"notes.txt", "hello"}};
    RecordingLauncher launcher;

    // The desktops list holds only "gnome", which is why a gnome-mimeapps.list in the config
    // folder takes part in the default test.
    XdgFolders folders() const
    {
        return XdgFolders {tree.path("config"),
                           {tree.path("etc")},
                           tree.path("home"),
                           {tree.path("system")},
                           {"gnome"}};
    }

    void add(const QString &relative, const QByteArray &content) const
    {
        tree.addFile(relative, content);
    }

    // Keeps the registry's order, so comparing against a QStringList also checks the ranking.
    QStringList ids(const QList<DesktopApplication> &applications) const
    {
        QStringList found;
        for (const DesktopApplication &application : applications)
            found << application.id;
        return found;
    }

    QString text() const { return tree.path("notes.txt"); }
};

TEST_F(XdgRegistryTest, CandidatesFollowPrecedenceLessRemovedHiddenAndUnshown)
{
    add("home/applications/zeta.desktop", desktopFile("Zeta", "text/plain;"));
    add("system/applications/alpha.desktop", desktopFile("alpha", "text/plain;"));
    add("system/applications/Beta.desktop", desktopFile("Beta", "text/plain;image/png;"));
    add("system/applications/gone.desktop", desktopFile("Gone", "text/plain;"));
    add("system/applications/hidden.desktop",
        desktopFile("Hidden", "text/plain;", "Hidden=true\n"));
    add("system/applications/quiet.desktop",
        desktopFile("Quiet", "text/plain;", "NoDisplay=true\n"));
    add("system/applications/link.desktop",
        "[Desktop Entry]\nType=Link\nName=L\nMimeType=text/plain;\n");
    add("system/applications/kde/editor.desktop", desktopFile("Editor", "text/plain;"));
    add("system/applications/images.desktop", desktopFile("Images", "image/png;"));
    add("system/applications/extra.desktop", desktopFile("Extra", "image/png;"));
    add("config/mimeapps.list",
        "[Added Associations]\ntext/plain=extra.desktop;\n"
        "[Removed Associations]\ntext/plain=gone.desktop;\n");

    const XdgApplicationRegistry registry(launcher, folders());
    // The following are left out: gone (removed association), hidden (Hidden=true), quiet
    // (NoDisplay=true), link (Type=Link) and images (no text/plain). extra only declares image/png
    // but leads through the added association. The user's zeta comes before the system entries.
    // The file in the kde subfolder gets the id kde-editor.desktop.
    EXPECT_EQ(ids(registry.applications(text())),
              QStringList({"extra.desktop", "zeta.desktop", "Beta.desktop", "alpha.desktop",
                           "kde-editor.desktop"}));
    const QList<DesktopApplication> apps = registry.applications(text());
    // Name and Exec come from the entry's file, with %f left unexpanded until open.
    EXPECT_EQ(apps.first().name, "Extra");
    EXPECT_EQ(apps.first().exec, "Extra %f");
}

TEST_F(XdgRegistryTest, DefaultIsTheFirstInstalledDefaultOfTheHighestList)
{
    add("system/applications/a.desktop", desktopFile("A", "text/plain;"));
    add("system/applications/b.desktop", desktopFile("B", "text/plain;"));
    add("system/applications/c.desktop", desktopFile("C", "text/plain;"));
    add("system/applications/mimeapps.list", "[Default Applications]\ntext/plain=a.desktop\n");
    add("config/gnome-mimeapps.list",
        "[Default Applications]\ntext/plain=missing.desktop;c.desktop;\n");
    add("config/mimeapps.list", "[Default Applications]\ntext/plain=b.desktop\n");

    const XdgApplicationRegistry registry(launcher, folders());
    // c wins even though b is the default in the plain config list, because the desktop-specific
    // list ranks higher. Its first id, missing.desktop, is skipped because no such file is
    // installed.
    EXPECT_EQ(registry.defaultApplication(text())->id, "c.desktop");
}

TEST_F(XdgRegistryTest, WithoutADefaultTheMostPreferredCandidate)
{
    add("system/applications/a.desktop", desktopFile("A", "text/plain;"));
    add("home/applications/b.desktop", desktopFile("B", "text/plain;"));
    const XdgApplicationRegistry registry(launcher, folders());
    // Without any default list, the entry in the user's data folder comes before the system one. A
    // folder as the target yields no default at all.
    EXPECT_EQ(registry.defaultApplication(text())->id, "b.desktop");
    EXPECT_EQ(registry.defaultApplication(tree.path("config")), std::nullopt);
}

TEST_F(XdgRegistryTest, UsersFileOfAnIdHidesTheSystemOne)
{
    add("system/applications/a.desktop", desktopFile("A", "text/plain;"));
    add("system/applications/b.desktop", desktopFile("B", "text/plain;"));
    add("home/applications/a.desktop", desktopFile("A", "text/plain;", "Hidden=true\n"));
    add("system/applications/mimeapps.list", "[Default Applications]\ntext/plain=a.desktop\n");
    const XdgApplicationRegistry registry(launcher, folders());
    EXPECT_EQ(ids(registry.applications(text())), QStringList({"b.desktop"}));
    // The user's Hidden file takes the id a.desktop away entirely. The system default naming a
    // therefore falls through to b.
    EXPECT_EQ(registry.defaultApplication(text())->id, "b.desktop");
}

TEST_F(XdgRegistryTest, CacheAndParentTypesCount)
{
    // text/x-csrc descends from text/plain.
    tree.addFile("main.c", "int main() {}\n");
    add("system/applications/c.desktop", desktopFile("C", "text/x-csrc;"));
    add("system/applications/plain.desktop", desktopFile("Plain", "image/png;"));
    add("system/applications/mimeinfo.cache", "[MIME Cache]\ntext/plain=plain.desktop;\n");
    const XdgApplicationRegistry registry(launcher, folders());
    // c matches the exact type, and plain only through the cache and the parent type text/plain,
    // which is why it comes second. plain's own MimeType line never mentions text.
    EXPECT_EQ(ids(registry.applications(tree.path("main.c"))),
              QStringList({"c.desktop", "plain.desktop"}));
}

TEST_F(XdgRegistryTest, OpensWithTheEntrysCommandAndFolder)
{
    XdgApplicationRegistry registry(launcher, folders());
    registry.open(text(),
                  DesktopApplication {"x.desktop", "X", "\"/opt/x y/run\" --open=%f", "/opt/x y"});
    ASSERT_EQ(launcher.starts.size(), 1);
    EXPECT_EQ(launcher.starts[0].program, "/opt/x y/run");
    EXPECT_EQ(launcher.starts[0].arguments, QStringList({"--open=" + text()}));
    EXPECT_EQ(launcher.starts[0].workingDirectory, "/opt/x y");

    // An unterminated quote in Exec throws before anything starts, so the recorded count stays at
    // one.
    EXPECT_THROW(registry.open(text(), DesktopApplication {"y.desktop", "Y", "\"broken", {}}),
                 ProcessLaunchError);
    EXPECT_EQ(launcher.starts.size(), 1);
}

// A terminal program (Terminal=true) is started in the desktop's terminal;
// without one it is not started at all, and the user is told the terminal
// is missing (not the program, which is there), instead of a program that
// ends at once with nothing shown. Asked beforehand, the registry names the
// same want without starting anything; a program that needs no terminal
// wants none.
TEST_F(XdgRegistryTest, ATerminalProgramRunsInTheDesktopsTerminal)
{
    add("system/applications/vim.desktop", desktopFile("vim", "text/plain;", "Terminal=true\n"));
    add("bin/x-terminal-emulator", "#!/bin/sh\n");
    QFile::setPermissions(tree.path("bin/x-terminal-emulator"), QFile::ReadOwner | QFile::ExeOwner);
    XdgApplicationRegistry registry(launcher, folders());
    const std::optional<DesktopApplication> vim = registry.defaultApplication(text());
    ASSERT_TRUE(vim);
    EXPECT_TRUE(vim->terminal);
    const DesktopApplication plain {"plain.desktop", "Plain", "plain %f", {}};
    {
        // Scoped so PATH is restored before the no-terminal half of the test.
        EnvironmentOverride path {{"PATH", tree.path("bin").toUtf8()}};
        EXPECT_FALSE(registry.missingTerminal(*vim));
        registry.open(text(), *vim);
    }
    ASSERT_EQ(launcher.starts.size(), 1);
    EXPECT_EQ(launcher.starts[0].program, tree.path("bin/x-terminal-emulator"));
    // The terminal gets -e followed by the entry's command with %f replaced by the file's path.
    EXPECT_EQ(launcher.starts[0].arguments, QStringList({"-e", "vim", text()}));

    // PATH now names a folder with no terminal in it.
    EnvironmentOverride noTerminal {{"PATH", tree.path("system").toUtf8()}};
    const std::optional<ProcessLaunchError> missing = registry.missingTerminal(*vim);
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->program(), "vim");
    EXPECT_EQ(missing->kind(), ProcessLaunchError::Case::terminalNotFound);
    EXPECT_FALSE(registry.missingTerminal(plain));
    // Asking missingTerminal starts nothing, for the program that needs a terminal and for the one
    // that doesn't.
    EXPECT_EQ(launcher.starts.size(), 1);
    try {
        registry.open(text(), *vim);
        ADD_FAILURE() << "started without a terminal";
    } catch (const ProcessLaunchError &error) {
        EXPECT_EQ(error.program(), "vim");
        EXPECT_EQ(error.kind(), ProcessLaunchError::Case::terminalNotFound);
    }
    // The failed open also starts nothing.
    EXPECT_EQ(launcher.starts.size(), 1);
}

// The real launcher: a script named in Exec writes each argument it gets on
// a line of its own.
TEST_F(XdgRegistryTest, AScriptReceivesTheExactPath)
{
    // The name holds a space, a quote and a $( ), so any word splitting or shell expansion on the
    // way would change the line the script records.
    const char *name = "a b'$(x).txt";
    tree.addFile(name, "x");
    // The script writes into out.part and then renames it, so `out` only appears once it is
    // complete and the wait below never reads half a file.
    add("bin/record",
        "#!/bin/sh\nout=$1; shift\n"
        "for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > \"$out.part\"\n"
        "mv \"$out.part\" \"$out\"\n");
    QFile::setPermissions(tree.path("bin/record"), QFile::ReadOwner | QFile::ExeOwner);
    // Both the script path and the output path are quoted in Exec, so they survive spaces in the
    // temporary folder.
    add("system/applications/record.desktop",
        "[Desktop Entry]\nType=Application\nName=Record\nExec=\"" + tree.path("bin/record").toUtf8()
            + "\" \"" + tree.path("out").toUtf8() + "\" %f\nMimeType=text/plain;\n");

    const auto launcher = makeProcessLauncher();
    XdgApplicationRegistry registry(*launcher, folders());
    const std::optional<DesktopApplication> record = registry.defaultApplication(tree.path(name));
    ASSERT_TRUE(record);
    registry.open(tree.path(name), *record);

    // startDetached returns at once, so the test polls for up to 10 seconds until the script has
    // written its file.
    ASSERT_TRUE(QTest::qWaitFor([&] { return tree.exists("out"); }, 10000));
    // Exactly one line means the path arrived as one argument and unchanged.
    EXPECT_EQ(QString::fromUtf8(tree.read("out")), "[" + tree.path(name) + "]\n");
}

TEST(XdgFolders, ComeFromTheEnvironmentWithTheirDefaults)
{
    qputenv("XDG_DATA_DIRS", "/a::/b");
    qputenv("XDG_CURRENT_DESKTOP", "ubuntu:GNOME");
    qunsetenv("XDG_CONFIG_DIRS");
    // The empty segment in XDG_DATA_DIRS is dropped. The unset XDG_CONFIG_DIRS falls back to
    // /etc/xdg. XDG_CURRENT_DESKTOP is split on ':' and lowercased.
    const XdgFolders folders = XdgFolders::fromEnvironment();
    // The variables are unset before the checks, so a failing expectation does not leave them set
    // for later tests.
    qunsetenv("XDG_DATA_DIRS");
    qunsetenv("XDG_CURRENT_DESKTOP");
    EXPECT_EQ(folders.dataDirs, QStringList({"/a", "/b"}));
    EXPECT_EQ(folders.configDirs, QStringList({"/etc/xdg"}));
    EXPECT_EQ(folders.desktops, QStringList({"ubuntu", "gnome"}));
    EXPECT_EQ(folders.dataHome, qEnvironmentVariable("XDG_DATA_HOME"));
}

}  // namespace
