// Opening a file with its default application: what is handed to the desktop
// and what is refused with a reason the window can show.

#include "services/desktop/DefaultFileOpener.h"
#include "model/settings/AppLanguage.h"
#include "platform/desktop/ApplicationRegistry.h"
#include "platform/desktop/Desktop.h"
#include "platform/files/NativeName.h"
#include "services/desktop/DefaultFinderHandoff.h"
#include "services/desktop/LaunchFailureText.h"
#include "services/language/LanguageEnvironment.h"
#include "support/FakeXdgOpen.h"
#include "support/LabeledRow.h"
#include "support/TempTree.h"

#include <QDBusConnection>
#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <ostream>

// Found by argument-dependent lookup, so in the failure's own namespace.
static void PrintTo(const FileOpenFailure &failure, std::ostream *out)
{
    *out << "case " << int(failure.kind) << ' ' << failure.message.describe().toStdString();
}

namespace {

class RecordingDesktop final : public Desktop {
public:
    QStringList opened;
    bool starts = true;
    void open(const QString &path, OpenFailed failed) override
    {
        opened << path;
        if (!starts)
            failed(DesktopOpenFailure::notOpened());
    }
    // Whether a file manager answers a reveal.
    bool hasFileManager = false;
    QStringList revealed;
    void reveal(const QString &path, std::function<void()> noFileManager) override
    {
        revealed << path;
        if (!hasFileManager)
            noFileManager();
    }
};

// Knows an application for the files whose names end in ".txt", and
// records what it was asked to start.
class TextOnlyRegistry final : public ApplicationRegistry {
public:
    // Whether the editor runs in a terminal (Terminal=true), and whether
    // there is one to run it in.
    bool editorInTerminal = false;
    bool terminalInstalled = true;

    std::optional<DesktopApplication> defaultApplication(const QString &path) const override
    {
        if (!path.endsWith(QLatin1String(".txt")))
            return std::nullopt;
        return DesktopApplication {QStringLiteral("editor.desktop"),
                                   QStringLiteral("Editor"),
                                   QStringLiteral("editor %f"),
                                   {},
                                   editorInTerminal};
    }
    QList<DesktopApplication> applications(const QString &path) const override
    {
        const auto application = defaultApplication(path);
        return application ? QList {*application} : QList<DesktopApplication> {};
    }
    // "id path" of every start.
    QStringList started;
    // What every start throws, if anything.
    std::optional<ProcessLaunchError> launchError;
    void open(const QString &path, const DesktopApplication &application) override
    {
        started << application.id + ' ' + path;
        if (launchError)
            throw *launchError;
    }
    std::optional<ProcessLaunchError>
    missingTerminal(const DesktopApplication &application) const override
    {
        if (!application.terminal || terminalInstalled)
            return std::nullopt;
        return ProcessLaunchError(application.name, ProcessLaunchError::Case::terminalNotFound,
                                  ENOENT);
    }
};

const ProcessLaunchError editorMissing(QStringLiteral("editor"),
                                       ProcessLaunchError::Case::programNotFound);

// What the opener told of `path`: nothing when it was handed over.
std::optional<FileOpenFailure> failureOf(FileOpener &opener, const QString &path)
{
    std::optional<FileOpenFailure> told;
    opener.open(path, [&told](const FileOpenFailure &reason) { told = reason; });
    return told;
}

// The desktop's opener comes first; where it cannot open the file, the
// registry's default application is started on it, and only what stops that
// is told.
struct OpenCase : LabeledRow {
    const char *name;  // in the tree
    bool openerStarts;
    bool editorStarts;  // whether the registry's start of the default application succeeds
    std::optional<FileOpenFailure> expected;
    bool handedToDesktop;
    bool startedByRegistry;  // the default application was started on it without the desktop
};

class DefaultFileOpenerTest : public testing::TestWithParam<OpenCase> { };

TEST_P(DefaultFileOpenerTest, HandsOnOnlyWhatSomethingCanOpen)
{
    TempTree tree {{"notes.txt", "x"}, {"data.xyz", "y"}};
    ASSERT_TRUE(QFile::link(tree.path("removed.txt"), tree.path("gone.txt")));
    ASSERT_TRUE(QFile::link(tree.path("notes.txt"), tree.path("toNotes.txt")));
    RecordingDesktop desktop;
    desktop.starts = GetParam().openerStarts;
    TextOnlyRegistry applications;
    if (!GetParam().editorStarts)
        applications.launchError = editorMissing;
    DefaultFileOpener opener(desktop, applications);

    const QString path = tree.path(QString::fromUtf8(GetParam().name));
    EXPECT_EQ(failureOf(opener, path), GetParam().expected);
    EXPECT_EQ(desktop.opened, GetParam().handedToDesktop ? QStringList {path} : QStringList {});
    EXPECT_EQ(applications.started,
              GetParam().startedByRegistry ? QStringList {"editor.desktop " + path}
                                           : QStringList {});
}

INSTANTIATE_TEST_SUITE_P(
    Files, DefaultFileOpenerTest,
    testing::Values(
        OpenCase {"withAnApplication", "notes.txt", true, true, std::nullopt, true, false},
        OpenCase {"linkToAFile", "toNotes.txt", true, true, std::nullopt, true, false},
        OpenCase {"noApplication", "data.xyz", true, true, FileOpenFailure::noApplication(), false,
                  false},
        OpenCase {"noApplicationWithoutAnOpener", "data.xyz", false, true,
                  FileOpenFailure::noApplication(), false, false},
        OpenCase {"openerFailsSoTheDefaultApplicationOpensIt", "notes.txt", false, true,
                  std::nullopt, true, true},
        OpenCase {"defaultApplicationCannotStartEither", "notes.txt", false, false,
                  FileOpenFailure::cannotStart(launchFailureText(editorMissing)), true, true},
        OpenCase {"danglingLink", "gone.txt", true, true, FileOpenFailure::danglingLink(), false,
                  false}),
    rowName);

// Through the desktop's real opener handling: the registry's default
// application is started only where xdg-open found no application. One it
// ran that failed (a viewer refusing the file, or closed by the user) has
// had the file: a second start would show the file, or its error, again.
// Where xdg-open fails because the default runs in a terminal and there is
// none, which it says only on its standard error, the user hears that
// reason instead, and still nothing is started.
struct XdgOpenCase : LabeledRow {
    std::optional<int> applicationStatus;  // xdg-open ran an application that ended so
    int openerStatus;  // otherwise, what xdg-open ends with by itself
    const char *complaint;  // what it says on its standard error then, if anything
    bool editorInTerminal;  // the registry's default runs in a terminal
    bool terminalInstalled;
    int registryStarts;
    const char *told;  // the sentence told, in English; none when nothing is
};

class DefaultFileOpenerWithXdgOpen : public testing::TestWithParam<XdgOpenCase> { };

std::unique_ptr<FakeXdgOpen> fakeXdgOpen(const XdgOpenCase &row)
{
    if (row.applicationStatus)
        return std::make_unique<FakeXdgOpen>(
            FakeXdgOpen::ApplicationEnding {*row.applicationStatus});
    if (row.complaint)
        return std::make_unique<FakeXdgOpen>(
            FakeXdgOpen::Complaint {row.complaint, row.openerStatus});
    return std::make_unique<FakeXdgOpen>(row.openerStatus);
}

TEST_P(DefaultFileOpenerWithXdgOpen, StartsTheDefaultOnlyWhereXdgOpenFoundNothing)
{
    TempTree tree {{"notes.txt", "x"}};
    const std::unique_ptr<FakeXdgOpen> fake = fakeXdgOpen(GetParam());
    LinuxDesktop desktop(QDBusConnection(QStringLiteral("no such bus")), fake->opener());
    TextOnlyRegistry applications;
    applications.editorInTerminal = GetParam().editorInTerminal;
    applications.terminalInstalled = GetParam().terminalInstalled;
    DefaultFileOpener opener(desktop, applications);

    const QString path = tree.path("notes.txt");
    QList<FileOpenFailure> told;
    opener.open(path, [&told](const FileOpenFailure &reason) { told << reason; });
    ASSERT_TRUE(openersEnded(desktop));
    EXPECT_EQ(fake->arguments(), path + "\n");
    EXPECT_EQ(fake->applicationRuns(), GetParam().applicationStatus ? path + "\n" : QString());
    EXPECT_EQ(applications.started,
              QStringList(GetParam().registryStarts, "editor.desktop " + path));
    if (!GetParam().told) {
        EXPECT_EQ(told, QList<FileOpenFailure> {});
        return;
    }
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(told[0].kind, FileOpenFailure::Case::cannotStart);
    const LanguageEnvironment english(LanguageEnvironment::bundleForLanguage(AppLanguage::en));
    EXPECT_EQ(english.text(told[0].message), QString::fromUtf8(GetParam().told));
}

const char *const kNoTerminal = "x-terminal-emulator: not found";

INSTANTIATE_TEST_SUITE_P(
    Statuses, DefaultFileOpenerWithXdgOpen,
    testing::Values(
        XdgOpenCase {"applicationOpensIt", 0, 0, nullptr, false, true, 0, nullptr},
        XdgOpenCase {"applicationRefusesTheFile", 1, 0, nullptr, false, true, 0, nullptr},
        XdgOpenCase {"foundNothing", std::nullopt, 3, nullptr, false, true, 1, nullptr},
        XdgOpenCase {"fileUnreadable", std::nullopt, 5, nullptr, false, true, 0, nullptr},
        XdgOpenCase {"terminalApplicationWithoutATerminal", std::nullopt, 4, kNoTerminal, true,
                     false, 0, "“Editor” couldn’t be started: There’s no terminal to run it in."},
        XdgOpenCase {"terminalApplicationWithATerminal", std::nullopt, 4, kNoTerminal, true, true,
                     0, nullptr},
        XdgOpenCase {"applicationWithoutATerminalNeedsNone", std::nullopt, 4, kNoTerminal, false,
                     false, 0, nullptr}),
    rowName);

// A name that is not UTF-8 reaches this far only as its stand-in text, which
// names no file: the desktop is never handed it, and the reason is the name.
TEST(DefaultFileOpener, RefusesANameThatIsNotUtf8)
{
    TempTree tree;
    tree.addRawFile("bad\xff.txt");
    RecordingDesktop desktop;
    TextOnlyRegistry applications;
    DefaultFileOpener opener(desktop, applications);

    EXPECT_EQ(failureOf(opener, NativeName::decode(tree.rawPath("bad\xff.txt"))),
              FileOpenFailure::undecodableName());
    EXPECT_TRUE(desktop.opened.isEmpty());
}

// "Show in File Manager": the file manager shows the item; without one the
// item's folder opens in the application for folders, and without that the
// caller hears why, with the folder, as a file nothing opens is refused.
struct RevealCase : LabeledRow {
    bool hasFileManager;
    const char *folder;  // in the tree; "notes.txt" stands for a folder an application opens
    QStringList opened;  // relative
    std::optional<FileOpenFailure> notRevealed;
};

class RevealTest : public testing::TestWithParam<RevealCase> { };

TEST_P(RevealTest, FallsBackToTheFolderAndSaysWhenNothingShowsIt)
{
    TempTree tree {{"notes.txt/a", "x"}, {"docs/a", "y"}};
    RecordingDesktop desktop;
    desktop.hasFileManager = GetParam().hasFileManager;
    TextOnlyRegistry applications;
    DefaultFileOpener opener(desktop, applications);
    DefaultFinderHandoff finder(desktop, opener);

    const QString folder = tree.path(QString::fromUtf8(GetParam().folder));
    QStringList told;
    finder.reveal(folder + "/a", [&told](const QString &shown, const FileOpenFailure &reason) {
        told << shown + (reason == FileOpenFailure::noApplication() ? " noApplication" : " other");
    });
    EXPECT_EQ(desktop.revealed, QStringList {folder + "/a"});
    QStringList opened;
    for (const QString &relative : GetParam().opened)
        opened << tree.path(relative);
    EXPECT_EQ(desktop.opened, opened);
    EXPECT_EQ(told,
              GetParam().notRevealed ? QStringList {folder + " noApplication"} : QStringList {});
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, RevealTest,
    testing::Values(RevealCase {"fileManager", true, "docs", {}, std::nullopt},
                    RevealCase {
                        "folderApplication", false, "notes.txt", {"notes.txt"}, std::nullopt},
                    RevealCase {"nothing", false, "docs", {}, FileOpenFailure::noApplication()}),
    rowName);

}  // namespace
