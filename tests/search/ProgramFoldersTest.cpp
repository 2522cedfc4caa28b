// The folders the program makes on a fresh home: the data folders, the
// journals' folder, the index's and the home trash, parents included.

#include "model/basics/UuidSource.h"
#include "model/lists/Session.h"
#include "platform/files/LinuxTrash.h"
#include "search/database/IndexDatabaseOpening.h"
#include "search/database/SearchIndexDatabase.h"
#include "services/datafiles/DefaultPersistenceService.h"
#include "services/files/FileOperationJournal.h"

#include "support/EnvironmentOverride.h"
#include "support/ManualClock.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// HOME at a new folder and the XDG base folders unset, so every folder
// falls back to its place under the home; restored afterwards.
class FreshHome {
public:
    QString path(const QString &relative) const { return m_home.path() + "/" + relative; }

private:
    QTemporaryDir m_home;
    EnvironmentOverride m_environment {{"HOME", m_home.path().toUtf8()},
                                       {"XDG_CONFIG_HOME", std::nullopt},
                                       {"XDG_STATE_HOME", std::nullopt},
                                       {"XDG_CACHE_HOME", std::nullopt},
                                       {"XDG_DATA_HOME", std::nullopt}};
};

class UmaskOverride {
public:
    explicit UmaskOverride(mode_t mask)
        : m_saved(::umask(mask))
    { }
    ~UmaskOverride() { ::umask(m_saved); }
    UmaskOverride(const UmaskOverride &) = delete;
    UmaskOverride &operator=(const UmaskOverride &) = delete;

private:
    mode_t m_saved;
};

// A base folder the program makes when it is missing is the user's alone,
// as the XDG rules ask, whatever the umask: a ~/.local/share others could
// write would let them plant files the desktop runs.
TEST(ProgramFolders, AreTheUsersAloneWithTheirParentsUnderAnOpenUmask)
{
    FreshHome home;
    UmaskOverride openMask(0);
    ManualClock clock;
    RandomUuidSource uuids;
    const DataFolders folders = DataFolders::forEnvironment();
    ASSERT_EQ(folders.state, home.path(".local/state/marrowlight"));

    LinuxTrash trash;
    QFile doomed(home.path("doomed.txt"));
    ASSERT_TRUE(doomed.open(QIODevice::WriteOnly));
    doomed.close();
    trash.moveToTrash(doomed.fileName());
    DefaultPersistenceService persistence(folders, clock, uuids);
    persistence.saveTags({{"/a", "red"}});
    persistence.saveSession(Session());
    FileOperationJournal journal(folders.state, uuids);
    journal.prepare();
    EXPECT_TRUE(openIndexDatabase(
        folders.cache + QLatin1Char('/') + SearchIndexDatabase::fileName(), clock));

    QStringList made;
    QDirIterator walk(home.path(""), QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot,
                      QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        const QString folder = walk.next();
        made.append(folder.mid(home.path("").size()));
        struct stat status { };
        ASSERT_EQ(::lstat(QFile::encodeName(folder).constData(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, 0700u) << folder.toStdString();
    }
    made.sort();
    EXPECT_EQ(
        made,
        (QStringList {".cache", ".cache/marrowlight", ".config", ".config/marrowlight", ".local",
                      ".local/share", ".local/share/Trash", ".local/share/Trash/files",
                      ".local/share/Trash/info", ".local/state", ".local/state/marrowlight"}));
}

}  // namespace
