#pragma once

#include <QFile>
#include <QString>

#include <unistd.h>

// The text of the symbolic link at `path`, as written; empty for no link.
inline QString linkText(const QString &path)
{
    char text[4096];
    const ssize_t length = ::readlink(QFile::encodeName(path).constData(), text, sizeof text);
    return length < 0 ? QString() : QFile::decodeName(QByteArray(text, length));
}
