#include "platform/desktop/ProcessLauncher.h"

#include "platform/files/NativeName.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <cerrno>

#include <unistd.h>

namespace {

// Why `program` did not start in `folder`. Qt keeps the exec's errno only
// inside its text, in the system's words and the process's language; so the
// cause is read again from the disk, as the start saw it. A failure the disk
// does not explain (an interpreter missing behind "#!") stays unknown.
ProcessLaunchError diagnosed(const QString &program, const QString &folder, const QString &detail)
{
    if (!folder.isEmpty() && !QFileInfo(folder).isDir())
        return ProcessLaunchError(program, ProcessLaunchError::Case::folderNotFound, ENOENT,
                                  detail);
    // A bare name is looked up on the search path; one with a slash is taken
    // from the folder the program starts in.
    const QString path = program.contains(QLatin1Char('/'))
        ? QDir(folder.isEmpty() ? QDir::currentPath() : folder).absoluteFilePath(program)
        : QStandardPaths::findExecutable(program);
    if (path.isEmpty())
        return ProcessLaunchError::fromCode(program, ENOENT, detail);
    if (QFileInfo(path).isDir())
        return ProcessLaunchError::fromCode(program, EISDIR, detail);
    if (::access(QFile::encodeName(path).constData(), X_OK) != 0)
        return ProcessLaunchError::fromCode(program, errno, detail);
    return ProcessLaunchError(program, ProcessLaunchError::Case::other, 0, detail);
}

class QtProcessLauncher final : public ProcessLauncher {
public:
    void startDetached(const QString &program, const QStringList &arguments,
                       const QString &workingDirectory) override
    {
        // QProcess would pass a name that is not valid UTF-8 as another
        // item's name ("?" or U+FFFD in its place).
        for (const QString &text : arguments + QStringList {program, workingDirectory}) {
            if (NativeName::isUndecodable(text))
                throw ProcessLaunchError(program, ProcessLaunchError::Case::undecodableName);
        }
        QProcess process;
        process.setProgram(program);
        process.setArguments(arguments);
        process.setWorkingDirectory(workingDirectory);
        // A detached start fails only as QProcess::FailedToStart: the program
        // never ran, and the disk says why.
        if (!process.startDetached())
            throw diagnosed(program, workingDirectory, process.errorString());
    }
};

}  // namespace

std::unique_ptr<ProcessLauncher> makeProcessLauncher()
{
    return std::make_unique<QtProcessLauncher>();
}
