/*
 * Compares two items recursively by their native byte paths, with lstat so that links are never
 * followed. The kind is compared first, then a file's size and bytes, a link's target, or a
 * folder's sorted entry names followed by each entry in turn. Both public checks run the same
 * recursion and differ only in whether the second folder may hold extra names.
 */
#include "platform/files/SameContent.h"

#include "platform/files/Descriptor.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool sameBytes(const QByteArray &a, const QByteArray &b)
{
    // O_NOFOLLOW makes a file replaced by a link after lstat fail to open, which counts as
    // unequal.
    const Descriptor first(::open(a.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    const Descriptor second(::open(b.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!first.isOpen() || !second.isOpen())
        return false;
    QFile one;
    QFile two;
    // The QFiles do not own the handles; the Descriptors close them when they go out of scope.
    if (!one.open(first.get(), QIODevice::ReadOnly) || !two.open(second.get(), QIODevice::ReadOnly))
        return false;
    constexpr qint64 kChunk = 1 << 20;
    for (;;) {
        const QByteArray left = one.read(kChunk);
        const QByteArray right = two.read(kChunk);
        if (left != right)
            return false;
        // Both sides empty means both ended. A read error also yields empty data, so the error
        // states decide the result.
        if (left.isEmpty())
            return one.error() == QFile::NoError && two.error() == QFile::NoError;
    }
}

QByteArray linkTarget(const QByteArray &path)
{
    QByteArray target(4096, '\0');
    const ssize_t size = ::readlink(path.constData(), target.data(), size_t(target.size()));
    // readlink does not terminate the text, so only the `size` bytes it wrote are kept.
    return size < 0 ? QByteArray() : target.left(size);
}

// How a folder's entries must match: all the same, or those of the first
// all in the second (which may hold more).
enum class Entries { same, within };

bool sameItem(const QByteArray &a, const QByteArray &b, Entries entries)
{
    struct stat first { };
    struct stat second { };
    if (::lstat(a.constData(), &first) != 0 || ::lstat(b.constData(), &second) != 0)
        return false;
    if ((first.st_mode & S_IFMT) != (second.st_mode & S_IFMT))
        return false;
    if (S_ISREG(first.st_mode))
        return first.st_size == second.st_size && sameBytes(a, b);
    if (S_ISLNK(first.st_mode))
        return linkTarget(a) == linkTarget(b);
    if (!S_ISDIR(first.st_mode))
        return true;  // a pipe: nothing more to compare
    const auto names = [](const QByteArray &path) {
        QStringList listed
            = QDir(QFile::decodeName(path))
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        // Sorting lets both lists compare element by element, and std::ranges::includes needs
        // sorted ranges.
        listed.sort();
        return listed;
    };
    const QStringList left = names(a);
    const QStringList right = names(b);
    // Example: left {a, b} and right {a, b, c} pass under `within` but fail under `same`.
    if (entries == Entries::same ? left != right : !std::ranges::includes(right, left))
        return false;
    // Only the first side's names are descended into, so entries found only in the second are
    // never examined.
    for (const QString &name : left) {
        const QByteArray encoded = QFile::encodeName(name);
        if (!sameItem(a + '/' + encoded, b + '/' + encoded, entries))
            return false;
    }
    return true;
}

}  // namespace

bool haveSameContent(const QString &a, const QString &b)
{
    return sameItem(QFile::encodeName(a), QFile::encodeName(b), Entries::same);
}

bool isHeldWithin(const QString &part, const QString &whole)
{
    return sameItem(QFile::encodeName(part), QFile::encodeName(whole), Entries::within);
}
