#include "services/datafiles/DataFileIO.h"

#include "services/datafiles/PersistenceError.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

[[noreturn]] void throwErrno(const char *operation, const QString &path, int error)
{
    throw PersistenceError(
        QStringLiteral("%1 \"%2\": %3")
            .arg(QLatin1String(operation), path, QString::fromLocal8Bit(std::strerror(error))));
}

// Closes the descriptor it owns.
class Fd {
public:
    explicit Fd(int fd)
        : m_fd(fd)
    { }
    ~Fd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    int get() const { return m_fd; }
    // Closes now, reporting the error a delayed write may only show here.
    int close()
    {
        const int result = ::close(m_fd);
        m_fd = -1;
        return result;
    }

private:
    int m_fd;
};

void writeAll(int fd, const QByteArray &bytes, const QString &path)
{
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            throwErrno("write", path, errno);
        }
        data += written;
        left -= written;
    }
}

QByteArray readAll(int fd, const QString &path)
{
    QByteArray result;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throwErrno("read", path, errno);
        }
        if (got == 0)
            return result;
        result.append(buffer, got);
    }
}

class DefaultDataFileIO final : public DataFileIO {
public:
    Kind kind(const QString &path) override
    {
        struct stat info { };
        if (::stat(QFile::encodeName(path).constData(), &info) != 0)
            return errno == ENOENT ? Kind::missing : Kind::other;
        return S_ISREG(info.st_mode) ? Kind::file : Kind::other;
    }

    QByteArray read(const QString &path) override
    {
        const Fd fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC));
        if (fd.get() < 0)
            throwErrno("open", path, errno);
        return readAll(fd.get(), path);
    }

    void makeFolders(const QString &path) override
    {
        const QByteArray encoded = QFile::encodeName(path);
        for (qsizetype slash = encoded.indexOf('/', 1);; slash = encoded.indexOf('/', slash + 1)) {
            const QByteArray prefix = slash < 0 ? encoded : encoded.left(slash);
            if (::mkdir(prefix.constData(), 0755) != 0 && errno != EEXIST)
                throwErrno("create folder", QFile::decodeName(prefix), errno);
            if (slash < 0)
                break;
        }
        struct stat info { };
        if (::stat(encoded.constData(), &info) != 0)
            throwErrno("create folder", path, errno);
        if (!S_ISDIR(info.st_mode))
            throwErrno("create folder", path, ENOTDIR);
    }

    void writeNewSynced(const QString &path, const QByteArray &bytes) override
    {
        Fd fd(::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                     0644));
        if (fd.get() < 0)
            throwErrno("create", path, errno);
        try {
            writeAll(fd.get(), bytes, path);
            if (::fsync(fd.get()) != 0)
                throwErrno("flush", path, errno);
            if (fd.close() != 0)
                throwErrno("close", path, errno);
        } catch (const PersistenceError &) {
            // Leave no partial file behind: it could pass for a whole one.
            ::unlink(QFile::encodeName(path).constData());
            throw;
        }
    }

    void replace(const QString &from, const QString &to) override
    {
        if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
            throwErrno("rename", from, errno);
    }

    void renameNoReplace(const QString &from, const QString &to) override
    {
        if (::renameat2(AT_FDCWD, QFile::encodeName(from).constData(), AT_FDCWD,
                        QFile::encodeName(to).constData(), RENAME_NOREPLACE)
            != 0)
            throwErrno("move", from, errno);
    }

    void copyNoReplace(const QString &from, const QString &to) override
    {
        writeNewSynced(to, read(from));
    }

    void syncFolder(const QString &path) override
    {
        const Fd fd(
            ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (fd.get() < 0)
            throwErrno("open folder", path, errno);
        if (::fsync(fd.get()) != 0)
            throwErrno("flush folder", path, errno);
    }

    void remove(const QString &path) override
    {
        if (::unlink(QFile::encodeName(path).constData()) != 0)
            throwErrno("remove", path, errno);
    }
};

}  // namespace

std::unique_ptr<DataFileIO> makeDefaultDataFileIO()
{
    return std::make_unique<DefaultDataFileIO>();
}
