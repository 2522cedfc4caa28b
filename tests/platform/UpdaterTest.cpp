/*
 * Tests Updater against a QSettings INI file inside a temporary tree and an opener that only
 * records the URLs it is given. The automatic-check setting starts off, and a value written by one
 * Updater is read back by another built on a fresh QSettings over the same file. A table of
 * release pages fixes which ones allow a check, and checking opens that page and nothing else.
 */
#include "platform/desktop/Updater.h"

#include "support/LabeledRow.h"
#include "support/TempTree.h"

#include <gtest/gtest.h>

namespace {

class UpdaterTest : public testing::Test {
protected:
    // Every Updater built here shares the fixture's settings, and its opener appends each URL to
    // `opened` and reports success.
    Updater updater(const QUrl &releasePage)
    {
        return Updater(settings, releasePage, [this](const QUrl &url) {
            opened << url;
            return true;
        });
    }

    TempTree tree;
    QSettings settings {tree.path("settings.ini"), QSettings::IniFormat};
    QList<QUrl> opened;
};

TEST_F(UpdaterTest, AutomaticCheckIsOffUntilTurnedOnAndOutlivesTheUpdater)
{
    EXPECT_FALSE(updater({}).automaticallyChecksForUpdates());
    // A temporary Updater is enough: the setting goes into `settings`, and the sync writes it to
    // disk so `reread` sees it.
    updater({}).setAutomaticallyChecksForUpdates(true);
    settings.sync();

    QSettings reread(tree.path("settings.ini"), QSettings::IniFormat);
    Updater later(reread);
    EXPECT_TRUE(later.automaticallyChecksForUpdates());
    later.setAutomaticallyChecksForUpdates(false);
    // The second reread goes through the same QSettings object, so the false written by `later` is
    // already visible there.
    EXPECT_FALSE(Updater(reread).automaticallyChecksForUpdates());
}

struct PageCase : LabeledRow {
    QUrl page;
    bool canCheck;
};

class ReleasePage
    : public UpdaterTest
    , public testing::WithParamInterface<PageCase> { };

TEST_P(ReleasePage, AloneMakesACheckPossibleAndIsAllACheckOpens)
{
    Updater u = updater(GetParam().page);
    EXPECT_EQ(u.canCheckForUpdates(), GetParam().canCheck);
    u.checkForUpdates();
    // When a check is not possible, checkForUpdates opens nothing at all.
    EXPECT_EQ(opened, GetParam().canCheck ? QList<QUrl> {GetParam().page} : QList<QUrl> {});
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReleasePage,
    testing::Values(PageCase {"noneConfigured", QUrl(), false},
                    PageCase {"https", QUrl("https://example.org/marrowlight/releases"), true},
                    PageCase {"plainHttp", QUrl("http://example.org/releases"), false},
                    PageCase {"localFile", QUrl("file:///usr/share/doc/marrowlight"), false},
                    PageCase {"noHost", QUrl("https:releases"), false}),
    rowName);

}  // namespace
