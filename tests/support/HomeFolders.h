#pragma once

#include <QFile>
#include <QString>
#include <QtGlobal>

// Points HOME at `home`, and the XDG folders at their places in it, for this
// process and the ones it starts.
inline void pointHomeFoldersAt(const QString &home)
{
    const QByteArray root = QFile::encodeName(home);
    qputenv("HOME", root);
    qputenv("XDG_CONFIG_HOME", root + "/.config");
    qputenv("XDG_DATA_HOME", root + "/.local/share");
    qputenv("XDG_CACHE_HOME", root + "/.cache");
    qputenv("XDG_STATE_HOME", root + "/.local/state");
}
