#include "platform/files/ExtendedAttributes.h"

#include "platform/files/Utf8.h"

#include <cerrno>
#include <sys/xattr.h>

namespace {

// A list that grows a little between the size query and the read still fits.
constexpr size_t slack = 512;
constexpr int maximumReads = 3;

}  // namespace

AttributeLister systemAttributeLister()
{
    return [](const char *path, char *buffer, size_t size) {
        return ::llistxattr(path, buffer, size);
    };
}

QStringList extendedAttributeNames(const QByteArray &path, const AttributeLister &list)
{
    for (int read = 0; read < maximumReads; ++read) {
        const ssize_t size = list(path.constData(), nullptr, 0);
        if (size < 1)
            return {};
        QByteArray buffer(qsizetype(size) + qsizetype(slack), '\0');
        const ssize_t length = list(path.constData(), buffer.data(), size_t(buffer.size()));
        if (length < 0 && errno == ERANGE)
            continue;
        if (length <= 0)
            return {};
        QStringList names;
        for (const QByteArray &piece : buffer.left(length).split('\0')) {
            if (piece.isEmpty())
                continue;
            if (const auto name = decodeUtf8Strictly(piece))
                names.append(*name);
        }
        return names;
    }
    return {};
}
