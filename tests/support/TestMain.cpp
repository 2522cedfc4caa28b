// The main of every test executable: a private HOME and XDG folders, so no
// test can read or write the user's real files, then the Qt application
// object, then GoogleTest.

#include "support/HomeFolders.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char **argv)
{
    QTemporaryDir home;
    if (!home.isValid())
        return 2;
    pointHomeFoldersAt(home.path());
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(home.path()) + "/run");
    QDir().mkpath(home.path() + QStringLiteral("/run"));
    QFile::setPermissions(home.path() + QStringLiteral("/run"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Tests compare against the program's fixed texts and orders.
    qputenv("LANG", "en_US.UTF-8");

    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
