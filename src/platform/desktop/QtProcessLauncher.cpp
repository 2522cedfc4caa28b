#include "platform/desktop/ProcessLauncher.h"

#include "platform/files/NativeName.h"

#include <QProcess>

#include <utility>

ProcessLaunchError::ProcessLaunchError(QString program, QString reason)
    : m_program(std::move(program))
    , m_reason(std::move(reason))
    , m_what((m_program + QStringLiteral(": ") + m_reason).toUtf8())
{ }

namespace {

class QtProcessLauncher final : public ProcessLauncher {
public:
    void startDetached(const QString &program, const QStringList &arguments,
                       const QString &workingDirectory) override
    {
        // QProcess would pass a name that is not valid UTF-8 as another
        // item's name ("?" or U+FFFD in its place).
        for (const QString &text : arguments + QStringList {program, workingDirectory}) {
            if (NativeName::isUndecodable(text))
                throw ProcessLaunchError(program, QStringLiteral("a name is not valid UTF-8 text"));
        }
        QProcess process;
        process.setProgram(program);
        process.setArguments(arguments);
        process.setWorkingDirectory(workingDirectory);
        if (!process.startDetached())
            throw ProcessLaunchError(program, process.errorString());
    }
};

}  // namespace

std::unique_ptr<ProcessLauncher> makeProcessLauncher()
{
    return std::make_unique<QtProcessLauncher>();
}
