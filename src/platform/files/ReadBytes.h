#pragma once

#include <QByteArray>
#include <QString>

#include <limits>

// Where readBytes starts.
enum class ReadFrom {
    position,  // where the descriptor stands, moving it on (a pipe allows no other)
    start,  // the first byte, leaving the descriptor's position alone
};

// The bytes of `fd` up to its end, or the first `limit` of them; a read cut
// short by a signal is tried again. Throws SysError ("read", `path`).
QByteArray readBytes(int fd, const QString &path, ReadFrom from,
                     qint64 limit = std::numeric_limits<qint64>::max());
