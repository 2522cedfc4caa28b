/*
 * Builds, under a temporary folder, a chain of nested folders depth levels deep. Each step goes
 * through openat and mkdirat from the previous level's descriptor, never through a full path.
 * Every level holds one file and the next folder, and the bottom holds a dangling link. Each
 * item's relative path is recorded, folders with a trailing '/', in the same form findBelow gives
 * from two runs of find, so a walk's result can be compared with it.
 */
#include "DeepTree.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

DeepTree::DeepTree(int depth, int nameLength)
    : m_root(QDir::cleanPath(m_dir.path()))
{
    int folder = ::open(QFile::encodeName(m_root).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    QString relative;
    for (int level = 0; level < depth && folder >= 0; ++level) {
        // Each level's name differs, so a walk that restarted from a wrong
        // folder would show.
        const QByteArray name = QByteArray::number(level).rightJustified(nameLength, 'd');
        const QByteArray file = QByteArray::number(level).rightJustified(nameLength, 'f');
        const int created
            = ::openat(folder, file.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        const bool madeFolder = ::mkdirat(folder, name.constData(), 0755) == 0;
        const int next = madeFolder
            ? ::openat(folder, name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)
            : -1;
        // The current level's descriptor is closed before any throw; only the next one stays open.
        if (created >= 0)
            ::close(created);
        ::close(folder);
        if (created < 0 || next < 0)
            throw std::runtime_error("DeepTree: cannot build level " + std::to_string(level));
        // The file is recorded before relative grows, so its path is at this level.
        m_expected.insert(relative + QString::fromLatin1(file));
        if (level == 0)
            m_top = m_root + '/' + QString::fromLatin1(name);
        relative += QString::fromLatin1(name) + '/';
        m_expected.insert(relative);
        folder = next;
    }
    // At the bottom, a link: the one kind of item copied partly by path.
    if (::symlinkat("nowhere", folder, "link") == 0)
        m_expected.insert(relative + "link");
    ::close(folder);
}

DeepTree::~DeepTree()
{
    removeDeepTree(m_root);
}

QSet<QString> findBelow(const QString &root)
{
    QSet<QString> paths;
    for (const bool folders : {true, false}) {
        QProcess find;
        QStringList arguments {root, "-mindepth", "1"};
        arguments << (folders ? QStringList {"-type", "d"} : QStringList {"!", "-type", "d"});
        find.start("find", arguments);
        find.waitForFinished(-1);
        for (const QString &line : QString::fromUtf8(find.readAllStandardOutput()).split('\n')) {
            if (!line.isEmpty())
                paths.insert(line.mid(root.size() + 1) + (folders ? "/" : ""));
        }
    }
    return paths;
}

void removeDeepTree(const QString &path)
{
    // "--" keeps a path that begins with '-' from being read as an option.
    QProcess::execute("rm", {"-rf", "--", path});
}
