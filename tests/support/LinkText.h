#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <unistd.h>

// The bytes of the symbolic link at the native `path`, as written; empty for
// no link.
inline QByteArray linkBytes(const QByteArray &path)
{
    char text[4096];
    const ssize_t length = ::readlink(path.constData(), text, sizeof text);
    return length < 0 ? QByteArray() : QByteArray(text, length);
}

// The text of the symbolic link at `path`, as written; empty for no link.
inline QString linkText(const QString &path)
{
    return QFile::decodeName(linkBytes(QFile::encodeName(path)));
}
