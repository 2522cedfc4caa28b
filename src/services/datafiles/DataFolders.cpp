#include "services/datafiles/DataFolders.h"

#include "model/files/Paths.h"

#include <QDir>

namespace {

std::optional<QString> environmentValue(const char *name)
{
    if (!qEnvironmentVariableIsSet(name))
        return std::nullopt;
    return qEnvironmentVariable(name);
}

}  // namespace

QString DataFolders::folderIn(const std::optional<QString> &base, const QString &fallback)
{
    // A relative folder would put the user's data wherever the program was
    // started from, so it is ignored like an unset one (the XDG rule).
    const bool usable = base && base->startsWith(QLatin1Char('/'));
    const QString home = usable ? *base : appendingPathComponent(QDir::homePath(), fallback);
    return appendingPathComponent(home, QStringLiteral("marrowlight"));
}

DataFolders DataFolders::forEnvironment()
{
    return {folderIn(environmentValue("XDG_CONFIG_HOME"), QStringLiteral(".config")),
            folderIn(environmentValue("XDG_STATE_HOME"), QStringLiteral(".local/state")),
            folderIn(environmentValue("XDG_CACHE_HOME"), QStringLiteral(".cache"))};
}

DataFolders DataFolders::inOne(const QString &folder)
{
    return {folder, folder, folder};
}

QStringList DataFolders::all() const
{
    QStringList folders {config, state, cache};
    folders.removeDuplicates();
    return folders;
}
