#include "platform/files/LinuxTrash.h"

#include "platform/files/NoReplaceRename.h"
#include "platform/files/SysError.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString dataHome()
{
    return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
}

QString parentOf(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

QString nameOf(const QString &path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

// Creates $XDG_DATA_HOME/Trash/{files,info}, the folders of the trash private
// to the user. A failure here is not reported: items on other volumes go to
// those volumes' trash, and a wrong result is caught after the move.
void ensureHomeTrash()
{
    const QString home = dataHome();
    if (home.isEmpty())
        return;
    QDir().mkpath(home);
    const QString trash = home + QStringLiteral("/Trash");
    const QString folders[]
        = {trash, trash + QStringLiteral("/files"), trash + QStringLiteral("/info")};
    for (const QString &folder : folders)
        ::mkdir(QFile::encodeName(folder).constData(), 0700);
}

}  // namespace

std::unique_ptr<Trash> makeSystemTrash()
{
    return std::make_unique<LinuxTrash>();
}

QString LinuxTrash::moveToTrash(const QString &path)
{
    ensureHomeTrash();
    QFile file(path);
    if (!file.moveToTrash())
        throw SysError::fromQt(QStringLiteral("moveToTrash"), path, file.errorString());
    // In the failure described above the result is relative to the working folder.
    const QString trashed = QDir::cleanPath(QDir::current().absoluteFilePath(file.fileName()));
    if (isInsideTrash(trashed, dataHome(), ::getuid()))
        return trashed;

    // The item went somewhere that is no trash: put it back and say so.
    const int error = renameWithoutReplacing(QFile::encodeName(trashed).constData(),
                                             QFile::encodeName(path).constData());
    QFile::remove(trashInfoPath(trashed));
    if (error != 0)
        throw SysError(
            EIO, QStringLiteral("moveToTrash"), path,
            QStringLiteral("The item was moved to %1 instead of the Trash").arg(trashed));
    throw SysError(EIO, QStringLiteral("moveToTrash"), path,
                   QStringLiteral("The Trash could not be set up"));
}

void LinuxTrash::restore(const QString &trashedPath, const QString &originalPath)
{
    const int error = renameWithoutReplacing(QFile::encodeName(trashedPath).constData(),
                                             QFile::encodeName(originalPath).constData());
    if (error != 0)
        throw SysError::fromErrno(error, QStringLiteral("restoreFromTrash"), originalPath);
    // A record left behind only shows a stale entry in the Trash window.
    QFile::remove(trashInfoPath(trashedPath));
}

bool LinuxTrash::isInsideTrash(const QString &path, const QString &dataHome, uint uid)
{
    const QString files = parentOf(path);
    if (nameOf(path).isEmpty() || nameOf(files) != QLatin1String("files"))
        return false;
    const QString trash = parentOf(files);
    const QString uidText = QString::number(uid);
    if (!dataHome.isEmpty() && trash == dataHome + QStringLiteral("/Trash"))
        return true;
    if (nameOf(trash) == QStringLiteral(".Trash-") + uidText)
        return true;
    return nameOf(trash) == uidText && nameOf(parentOf(trash)) == QLatin1String(".Trash");
}

QString LinuxTrash::trashInfoPath(const QString &trashedPath)
{
    return parentOf(parentOf(trashedPath)) + QStringLiteral("/info/") + nameOf(trashedPath)
        + QStringLiteral(".trashinfo");
}
