#include "platform/desktop/ProcessLauncher.h"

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
