#include "platform/desktop/ProcessLauncher.h"

#include "platform/files/NativeName.h"
#include "platform/files/SysError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <cerrno>

#include <unistd.h>

namespace {

// The errno value behind Qt's text of a failed start ("execv: No such file
// or directory"): the system's words after the name of the call that
// failed; 0 when they are not the words of any code.
int codeOf(const QString &qtText)
{
    const qsizetype colon = qtText.indexOf(QStringLiteral(": "));
    return SysError::fromQt({}, {}, colon < 0 ? qtText : qtText.mid(colon + 2)).code;
}

// Why `program` did not start in `folder`. Qt keeps the exec's errno only
// inside its text, in the system's words and the process's language; so the
// cause is read from the disk as the start saw it, and only what the disk
// does not explain is taken from that text.
ProcessLaunchError diagnosed(const QString &program, const QString &folder, const QString &detail)
{
    using Case = ProcessLaunchError::Case;
    if (!folder.isEmpty() && !QFileInfo(folder).isDir())
        return ProcessLaunchError(program, Case::folderNotFound, ENOENT, detail);
    // A bare name is looked up on the search path; one with a slash is taken
    // from the folder the program starts in.
    const QString path = program.contains(QLatin1Char('/'))
        ? QDir(folder.isEmpty() ? QDir::currentPath() : folder).absoluteFilePath(program)
        : QStandardPaths::findExecutable(program);
    if (path.isEmpty() || !QFileInfo::exists(path))
        return ProcessLaunchError::fromCode(program, ENOENT, detail);
    if (QFileInfo(path).isDir())
        return ProcessLaunchError::fromCode(program, EISDIR, detail);
    if (::access(QFile::encodeName(path).constData(), X_OK) != 0)
        return ProcessLaunchError::fromCode(program, errno, detail);
    const int code = codeOf(detail);
    // The program is there and may run: what is missing is what runs it.
    if (code == ENOENT)
        return ProcessLaunchError(program, Case::interpreterNotFound, code, detail);
    return ProcessLaunchError::fromCode(program, code, detail);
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
