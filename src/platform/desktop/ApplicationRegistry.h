#pragma once

#include "platform/desktop/ProcessLauncher.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

// An installed application that can open files, as the desktop lists it.
struct DesktopApplication {
    QString id;  // the desktop id ("org.gnome.gedit.desktop"): its identity
    QString name;  // what menus show (the entry's Name=)
    QString exec;  // the entry's command line, field codes unexpanded
    QString workingDirectory;  // the entry's Path=; empty for none
    bool terminal = false;  // the entry's Terminal=true: it runs in a terminal

    friend bool operator==(const DesktopApplication &, const DesktopApplication &) = default;
};

// The desktop's applications for a file: which one opens it by default,
// which others can, and opening it with a chosen one. GUI thread only.
class ApplicationRegistry {
public:
    virtual ~ApplicationRegistry() = default;

    // The application the desktop opens `path` with; none when no installed
    // application takes its type.
    virtual std::optional<DesktopApplication> defaultApplication(const QString &path) const = 0;
    // Every application that can open `path`, each once, in the desktop's
    // order of preference (the default may be among them).
    virtual QList<DesktopApplication> applications(const QString &path) const = 0;
    // Starts `application` on `path`, which reaches it as one argument of its
    // own whatever its name holds; one that runs in a terminal, in the
    // desktop's terminal (x-terminal-emulator). Returns at once. Throws
    // ProcessLaunchError when the application cannot be started, its command
    // line is unusable, or it needs a terminal and there is none.
    virtual void open(const QString &path, const DesktopApplication &application) = 0;
    // What `open` would throw because `application` runs in a terminal and
    // there is none to run it in; none where it needs none or one is
    // installed. Starts nothing.
    virtual std::optional<ProcessLaunchError>
    missingTerminal(const DesktopApplication &application) const = 0;
};

// The freedesktop.org registry of this session (XdgApplicationRegistry over
// the XDG folders of the environment), starting applications through
// `launcher`, which must outlive it.
std::unique_ptr<ApplicationRegistry> makeSystemApplicationRegistry(ProcessLauncher &launcher);
