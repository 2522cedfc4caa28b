#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <exception>
#include <memory>

// A program that could not be started. `reason` is Qt's text, which Qt's own
// tables translate; the view words the message around it.
class ProcessLaunchError : public std::exception {
public:
    ProcessLaunchError(QString program, QString reason);

    const QString &program() const { return m_program; }
    const QString &reason() const { return m_reason; }
    const char *what() const noexcept override { return m_what.constData(); }

private:
    QString m_program;
    QString m_reason;
    QByteArray m_what;
};

// Starts other programs. Each argument reaches the program exactly as given:
// nothing goes through a shell, so blanks, quotes and "$(...)" in a folder's
// name stay part of that one argument.
class ProcessLauncher {
public:
    virtual ~ProcessLauncher() = default;

    // Starts `program` with `arguments` in `workingDirectory` (the caller's
    // own when empty) and returns at once; the program is neither waited for
    // nor watched. Throws ProcessLaunchError when it cannot be started.
    virtual void startDetached(const QString &program, const QStringList &arguments,
                               const QString &workingDirectory = {})
        = 0;
};

std::unique_ptr<ProcessLauncher> makeProcessLauncher();
