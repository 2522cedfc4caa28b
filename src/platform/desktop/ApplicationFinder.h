#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// Finds installed and running programs by their executable's name.
class ApplicationFinder {
public:
    virtual ~ApplicationFinder() = default;

    virtual bool isExecutableFile(const QString &path) const = 0;
    // The first executable file named `name` in the search path's folders.
    virtual std::optional<QString> findExecutable(const QString &name) const = 0;
    // Whether a process of this user runs a program whose name (as the
    // kernel records it, at most 15 bytes) is `name`.
    virtual bool isRunning(const QString &name) const = 0;
    // Brings the running program's window to the front where the desktop
    // lets one program ask that of another.
    virtual void activate(const QString &name) = 0;
};

// The folders of PATH, in order.
QStringList defaultSearchPath();

// Linux: programs on `searchPath`, running processes from /proc. Desktops
// give other programs no way to raise a window, so activate does nothing.
std::unique_ptr<ApplicationFinder> makeApplicationFinder(QStringList searchPath
                                                         = defaultSearchPath());
