#pragma once

#include "platform/desktop/ApplicationRegistry.h"

#include <QString>
#include <QStringList>

// Where the freedesktop.org specifications look for desktop files and
// association lists.
struct XdgFolders {
    QString configHome;  // $XDG_CONFIG_HOME, else ~/.config
    QStringList configDirs;  // $XDG_CONFIG_DIRS, else /etc/xdg
    QString dataHome;  // $XDG_DATA_HOME, else ~/.local/share
    QStringList dataDirs;  // $XDG_DATA_DIRS, else /usr/local/share and /usr/share
    QStringList desktops;  // $XDG_CURRENT_DESKTOP in lower case ("gnome")

    static XdgFolders fromEnvironment();
};

// The applications of the desktop-entry and MIME-applications
// specifications, read afresh on every question (a menu asks once when it
// opens; an application installed meanwhile is there the next time).
//
// A file's types are its MIME type from QMimeDatabase and that type's
// ancestors (application/octet-stream, which nearly everything descends
// from, only when it is the file's own type). For each type in turn, the
// association lists are read from the highest precedence down: the
// desktop-specific and plain mimeapps.list of the config folders, then of
// each data folder's applications folder together with that folder's
// mimeinfo.cache and its desktop files' MimeType= lines.
//
// The default is the first installed entry that a [Default Applications]
// line names for the type; without one, the most preferred candidate.
// Candidates are the added associations, the cache and the desktop files,
// each desktop id once, less what a [Removed Associations] line of the same
// or a higher precedence removes, less entries that are hidden, not shown
// in menus, not applications or without a command. Where one desktop id
// exists in several data folders, the highest one's file counts.
class XdgApplicationRegistry final : public ApplicationRegistry {
public:
    // `launcher` must outlive the registry.
    XdgApplicationRegistry(ProcessLauncher &launcher, XdgFolders folders);

    std::optional<DesktopApplication> defaultApplication(const QString &path) const override;
    QList<DesktopApplication> applications(const QString &path) const override;
    void open(const QString &path, const DesktopApplication &application) override;
    std::optional<ProcessLaunchError>
    missingTerminal(const DesktopApplication &application) const override;

private:
    ProcessLauncher &m_launcher;
    XdgFolders m_folders;
};
