/*
 * Reads extended-attribute names, and copies attributes from one item to another, through system
 * calls that report sizes. `readGrowing` does the query-size-then-read loop for both lists and
 * values, and `copyAttributes` runs it through an `AttributeCopy`. That struct holds
 * descriptor-based calls for open files or no-follow path calls for symbolic links.
 */
#include "platform/files/ExtendedAttributes.h"

#include "platform/files/SysError.h"
#include "platform/files/Utf8.h"

#include <QString>

#include <cerrno>
#include <optional>
#include <sys/xattr.h>

namespace {

// A list that grows a little between the size query and the read still fits.
constexpr size_t slack = 512;
// This bounds the retries when the list or value keeps growing between the two calls.
constexpr int maximumReads = 3;

// Reads a list or a value: `read(nullptr, 0)` answers the size, then the
// bytes are read into a buffer a little larger. Retried when it grew past
// that; none after a failure or `maximumReads` reads.
std::optional<QByteArray> readGrowing(const std::function<ssize_t(char *, size_t)> &read)
{
    for (int attempt = 0; attempt < maximumReads; ++attempt) {
        const ssize_t size = read(nullptr, 0);
        if (size < 0)
            return std::nullopt;
        // An empty list or value is answered without a second call.
        if (size == 0)
            return QByteArray();
        QByteArray buffer(qsizetype(size) + qsizetype(slack), '\0');
        const ssize_t length = read(buffer.data(), size_t(buffer.size()));
        // ERANGE means the data outgrew even the slack, so the retry starts again from a fresh
        // size query.
        if (length < 0 && errno == ERANGE)
            continue;
        if (length < 0)
            return std::nullopt;
        buffer.truncate(length);
        return buffer;
    }
    return std::nullopt;
}

QByteArrayList namesIn(const QByteArray &list)
{
    // The list is NUL-terminated names, so the split leaves an empty last piece, which is dropped
    // here.
    QByteArrayList names = list.split('\0');
    names.removeAll(QByteArray());
    return names;
}

// How one item's attributes are read and the other's set.
struct AttributeCopy {
    std::function<ssize_t(char *, size_t)> list;
    std::function<ssize_t(const char *, char *, size_t)> get;
    std::function<int(const char *, const char *, size_t)> set;
};

bool targetKeepsNone(int error)
{
    return error == ENOTSUP || error == EOPNOTSUPP;
}

// Answers whether the item had any attributes to copy.
bool copyAttributes(const AttributeCopy &copy, const QByteArray &path)
{
    const std::optional<QByteArray> list = readGrowing(copy.list);
    if (!list) {
        // The source's filesystem keeping no attributes counts as nothing to copy. After three
        // ERANGE retries errno is ERANGE, and this path throws.
        if (targetKeepsNone(errno))
            return false;
        throw SysError::fromErrno(errno, QStringLiteral("listxattr"), QString::fromUtf8(path));
    }
    for (const QByteArray &name : namesIn(*list)) {
        // Only failures on "user." attributes throw; other namespaces (security, trusted and so
        // on) that fail to read or set are skipped.
        const bool isUser = name.startsWith("user.");
        const std::optional<QByteArray> value = readGrowing(
            [&](char *buffer, size_t size) { return copy.get(name.constData(), buffer, size); });
        int error = value ? 0 : errno;
        if (value && copy.set(name.constData(), value->constData(), size_t(value->size())) != 0)
            error = errno;
        // ENODATA: removed since it was listed.
        if (error != 0 && isUser && error != ENODATA && !targetKeepsNone(error))
            throw SysError::fromErrno(error, QStringLiteral("setxattr"),
                                      QString::fromUtf8(path) + QStringLiteral(" (")
                                          + QString::fromUtf8(name) + QLatin1Char(')'));
    }
    // True whenever names were listed, even when some of them could not be copied.
    return !list->isEmpty();
}

}  // namespace

AttributeLister systemAttributeLister()
{
    return [](const char *path, char *buffer, size_t size) {
        // llistxattr lists the link's own attributes and does not follow it.
        return ::llistxattr(path, buffer, size);
    };
}

QStringList extendedAttributeNames(const QByteArray &path, const AttributeLister &list)
{
    const std::optional<QByteArray> raw = readGrowing(
        [&](char *buffer, size_t size) { return list(path.constData(), buffer, size); });
    QStringList names;
    // A list that cannot be read gives no names, and a name that is not strict UTF-8 is dropped.
    if (!raw)
        return names;
    for (const QByteArray &piece : namesIn(*raw)) {
        if (const auto name = decodeUtf8Strictly(piece))
            names.append(*name);
    }
    return names;
}

bool copyExtendedAttributes(int from, int to, const QByteArray &path)
{
    return copyAttributes(
        {[from](char *buffer, size_t size) { return ::flistxattr(from, buffer, size); },
         [from](const char *name, char *buffer, size_t size) {
             return ::fgetxattr(from, name, buffer, size);
         },
         [to](const char *name, const char *value, size_t size) {
             // Flags 0 creates the attribute or replaces an existing one at the target.
             return ::fsetxattr(to, name, value, size, 0);
         }},
        path);
}

void copyLinkExtendedAttributes(const QByteArray &from, const QByteArray &to)
{
    // The result is not used here, and error messages name `from`.
    copyAttributes(
        {[&](char *buffer, size_t size) { return ::llistxattr(from.constData(), buffer, size); },
         [&](const char *name, char *buffer, size_t size) {
             return ::lgetxattr(from.constData(), name, buffer, size);
         },
         [&](const char *name, const char *value, size_t size) {
             return ::lsetxattr(to.constData(), name, value, size, 0);
         }},
        from);
}
