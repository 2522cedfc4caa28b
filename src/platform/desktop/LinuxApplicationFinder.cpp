/*
 * Finds programs and running processes for the current user on Linux. findExecutable walks the
 * search path in order and returns the first executable regular file of that name. isRunning scans
 * /proc for a process of the same user whose command name matches. makeApplicationFinder builds
 * the finder from a search path, usually the split of PATH that defaultSearchPath returns.
 */
#include "platform/desktop/ApplicationFinder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace {

class LinuxApplicationFinder final : public ApplicationFinder {
public:
    explicit LinuxApplicationFinder(QStringList searchPath)
        : m_searchPath(std::move(searchPath))
    { }

    bool isExecutableFile(const QString &path) const override
    {
        const QFileInfo info(path);
        return info.isFile() && info.isExecutable();
    }

    std::optional<QString> findExecutable(const QString &name) const override
    {
        // A name with a slash is a path, not something to look up on the search path.
        if (name.isEmpty() || name.contains(QLatin1Char('/')))
            return std::nullopt;
        for (const QString &folder : m_searchPath) {
            if (folder.isEmpty())
                continue;  // an empty entry would mean the working directory
            const QString path = QDir(folder).filePath(name);
            if (isExecutableFile(path))
                return path;
        }
        return std::nullopt;
    }

    bool isRunning(const QString &name) const override
    {
        // The kernel keeps at most 15 bytes of a command name in comm, so the wanted name is cut
        // to match.
        const QByteArray wanted = name.toUtf8().left(15);
        const uid_t me = ::getuid();
        QDirIterator processes(QStringLiteral("/proc"), QDir::Dirs | QDir::NoDotAndDotDot);
        while (processes.hasNext()) {
            const QString folder = processes.next();
            bool isPid = false;
            processes.fileName().toInt(&isPid);
            if (!isPid)
                continue;
            struct stat info { };
            // Only processes owned by this user count; a process that has ended since the listing
            // fails stat and is skipped.
            if (::stat(QFile::encodeName(folder).constData(), &info) != 0 || info.st_uid != me)
                continue;
            QFile comm(folder + QLatin1String("/comm"));
            if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == wanted)
                return true;
        }
        return false;
    }

    void activate(const QString &) override { }

private:
    QStringList m_searchPath;
};

}  // namespace

QStringList defaultSearchPath()
{
    // An unset PATH gives one empty entry, which findExecutable skips.
    return qEnvironmentVariable("PATH").split(QLatin1Char(':'));
}

std::unique_ptr<ApplicationFinder> makeApplicationFinder(QStringList searchPath)
{
    return std::make_unique<LinuxApplicationFinder>(std::move(searchPath));
}
