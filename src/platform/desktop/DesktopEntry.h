#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// What the program reads of a freedesktop .desktop file: the [Desktop Entry]
// group of an application. String values have their escapes resolved, except
// Exec, whose quoting the command line's own rules read (ExecCommandLine).
struct DesktopEntry {
    bool isApplication = false;  // Type=Application
    QString name;  // Name[locale]= for the locale asked for, else Name=
    QString exec;  // Exec=, with the string escapes resolved
    QString workingDirectory;  // Path=
    QStringList mimeTypes;  // MimeType=
    bool hidden = false;  // Hidden=true: the entry counts as deleted
    bool noDisplay = false;  // NoDisplay=true
    bool terminal = false;  // Terminal=true: the program runs in a terminal

    friend bool operator==(const DesktopEntry &, const DesktopEntry &) = default;
};

// The entry of a .desktop file's content; none without a [Desktop Entry]
// group. `locale` ("ja_JP", "ja"; empty for none) picks the localised name:
// Name[ja_JP], then Name[ja], then Name.
std::optional<DesktopEntry> parseDesktopEntry(const QByteArray &content,
                                              const QString &locale = {});
