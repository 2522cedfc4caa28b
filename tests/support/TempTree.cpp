/*
 * Builds the temporary tree on disk: Qt calls work on UTF-8 paths, resolved and cleaned under
 * m_root, and POSIX calls work on byte paths for names that are not UTF-8. Each add throws
 * std::runtime_error when the disk refuses.
 */
#include "TempTree.h"

#include "ReadFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>

TempTree::TempTree(std::initializer_list<Entry> entries)
    : m_root(QDir::cleanPath(m_dir.path()))
{
    if (!m_dir.isValid())
        throw std::runtime_error("TempTree: cannot create a temporary folder");
    add(entries);
}

TempTree::~TempTree()
{
    // By the bytes of each name, deepest first: QTemporaryDir leaves behind
    // a name that is not valid UTF-8, and the folders above it.
    ::nftw(
        QFile::encodeName(m_root).constData(),
        [](const char *path, const struct stat *, int, struct FTW *) {
            ::remove(path);
            return 0;  // on past what cannot go: QTemporaryDir tries again
        },
        16, FTW_DEPTH | FTW_PHYS);
}

void TempTree::add(const std::vector<Entry> &entries) const
{
    for (const auto &[relative, content] : entries) {
        const QString name = QString::fromUtf8(relative);
        // The trailing slash picks the kind: {"empty/", ""} becomes a folder, while {"a/b.txt",
        // "x"} becomes a file holding "x".
        if (name.endsWith(QLatin1Char('/')))
            addFolder(name);
        else
            addFile(name, QByteArray(content));
    }
}

QString TempTree::path(const QString &relative) const
{
    // cleanPath folds doubled slashes, "." and "..", so path("a//b/../c") gives m_root + "/a/c".
    return QDir::cleanPath(m_root + QLatin1Char('/') + relative);
}

void TempTree::addFile(const QString &relative, const QByteArray &content) const
{
    const QString full = path(relative);
    QDir().mkpath(QFileInfo(full).path());
    QFile file(full);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        throw std::runtime_error("TempTree: cannot write " + full.toStdString());
}

void TempTree::addFolder(const QString &relative) const
{
    if (!QDir().mkpath(path(relative)))
        throw std::runtime_error("TempTree: cannot make " + relative.toStdString());
}

QByteArray TempTree::rawPath(const QByteArray &relative) const
{
    // Not cleaned: the relative bytes are appended as given, unlike in path().
    return QFile::encodeName(m_root) + '/' + relative;
}

void TempTree::addRawFile(const QByteArray &relative) const
{
    // Creates an empty file, or opens an existing one without truncating it; nothing is written.
    const int fd = ::open(rawPath(relative).constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
    if (fd < 0)
        throw std::runtime_error("TempTree: cannot write " + relative.toStdString());
    ::close(fd);
}

void TempTree::addRawFolder(const QByteArray &relative) const
{
    // mkdir makes one level only, so the parent must already exist, and an existing folder throws.
    if (::mkdir(rawPath(relative).constData(), 0755) != 0)
        throw std::runtime_error("TempTree: cannot make " + relative.toStdString());
}

bool TempTree::exists(const QString &relative) const
{
    // QFileInfo::exists follows links, so a dangling link reads as absent there; isSymLink still
    // counts it.
    return QFileInfo::exists(path(relative)) || QFileInfo(path(relative)).isSymLink();
}

QByteArray TempTree::read(const QString &relative) const
{
    return readFile(path(relative));
}
