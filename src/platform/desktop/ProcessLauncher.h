#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <exception>
#include <memory>

// A program that could not be started, and why. The cause is a case of our
// own (and the errno value where one is known), so that the view can word
// the reason in the interface language: Qt's text is the system's, in the
// process's language and punctuation ("execv: No such file or directory"),
// and goes to the log only.
class ProcessLaunchError : public std::exception {
public:
    enum class Case {
        programNotFound,  // nothing by that name on the search path, nothing at that path
        notPermitted,  // the program may not be run (no execute permission)
        notAProgram,  // a folder, or a file the system does not run
        interpreterNotFound,  // the file is there, but what runs it ("#!" line, loader) is not
        terminalNotFound,  // it runs in a terminal (Terminal=true), and there is none to use
        folderNotFound,  // the folder to start it in is not a folder (any more)
        undecodableName,  // a name is not valid UTF-8: the program would get another name
        unusableCommandLine,  // an application's command line does not split into arguments
        other,  // anything else; `code` says what, when it is known
    };

    // `code`: the errno value behind the failure, 0 when not known; `detail`:
    // the system's or the caller's own words for the log.
    ProcessLaunchError(QString program, Case kind, int code = 0, QString detail = {});
    // The case of an exec that failed with `code`.
    static ProcessLaunchError fromCode(QString program, int code, QString detail = {});

    const QString &program() const { return m_program; }
    Case kind() const { return m_case; }
    int code() const { return m_code; }
    const QString &detail() const { return m_detail; }
    // "program: case (errno n): detail", for the log.
    const char *what() const noexcept override { return m_what.constData(); }

private:
    QString m_program;
    Case m_case;
    int m_code;
    QString m_detail;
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
