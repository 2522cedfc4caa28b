#pragma once

#include "platform/files/NativeName.h"

#include <QByteArray>
#include <QString>

#include <fcntl.h>
#include <unistd.h>

// Two files in `folder` whose names read alike: "bad\xff" (not valid UTF-8)
// and "bad\xef\xbf\xbd" ("bad" and U+FFFD), each holding its own name as
// content. Removed with the fixture, by their bytes: QTemporaryDir cannot
// address the first one.
class TwinNames {
public:
    static constexpr const char *undecodableBytes = "bad\xff";
    static constexpr const char *validBytes = "bad\xef\xbf\xbd";

    explicit TwinNames(const QString &folder)
        : m_folder(folder)
    {
        for (const char *name : {undecodableBytes, validBytes}) {
            const QByteArray path = native(name);
            const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
            if (fd < 0)
                continue;
            made += ::write(fd, name, qstrlen(name)) == ssize_t(qstrlen(name));
            ::close(fd);
        }
    }
    ~TwinNames()
    {
        for (const char *name : {undecodableBytes, validBytes})
            ::unlink(native(name).constData());
    }
    TwinNames(const TwinNames &) = delete;
    TwinNames &operator=(const TwinNames &) = delete;

    // How many of the two files were made whole.
    int made = 0;

    // The items' paths as the listing gives them.
    QString undecodable() const { return path(undecodableBytes); }
    QString valid() const { return path(validBytes); }

    // Puts `content` in place of what the file of that name holds.
    bool write(const char *name, const QByteArray &content) const
    {
        const int fd = ::open(native(name).constData(), O_WRONLY | O_TRUNC);
        if (fd < 0)
            return false;
        const bool written = ::write(fd, content.constData(), content.size()) == content.size();
        ::close(fd);
        return written;
    }

    // What the file of that name holds now; "missing" when it is gone.
    QByteArray content(const char *name) const
    {
        const int fd = ::open(native(name).constData(), O_RDONLY);
        if (fd < 0)
            return "missing";
        char buffer[64];
        const ssize_t read = ::read(fd, buffer, sizeof buffer);
        ::close(fd);
        return QByteArray(buffer, read < 0 ? 0 : read);
    }
    // Both files still hold what they were made with.
    bool untouched() const
    {
        return content(undecodableBytes) == undecodableBytes && content(validBytes) == validBytes;
    }

private:
    QByteArray native(const char *name) const { return NativeName::encode(m_folder) + '/' + name; }
    QString path(const char *name) const
    {
        return m_folder + QLatin1Char('/') + NativeName::decode(name);
    }

    QString m_folder;
};
