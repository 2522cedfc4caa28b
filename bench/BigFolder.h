#pragma once

#include <QFile>
#include <QRandomGenerator>
#include <QString>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>

// A folder of `count` files made for a benchmark: names of several families
// (numbered reports, camera images, accented and Cyrillic names, dotted
// versions), sizes from empty to a few megabytes (sparse, so making them is
// quick) and modification dates spread over ten years. Removed afterwards.
class BigFolder {
public:
    explicit BigFolder(int count)
    {
        QRandomGenerator random(2024);
        const std::array<const char *, 8> stems {"Report ",
                                                 "IMG_",
                                                 "notes-",
                                                 "data_",
                                                 "Draft v",
                                                 "r\u00e9sum\u00e9 ",
                                                 "\u0444\u0430\u0439\u043b",
                                                 "archive."};
        const std::array<const char *, 10> extensions {".txt", ".md",    ".json",   ".png", ".JPG",
                                                       ".pdf", ".swift", ".tar.gz", "",     ".c"};
        const QByteArray root = QFile::encodeName(m_dir.path());
        for (int i = 0; i < count; ++i) {
            const QString name = QString::fromUtf8(stems[random.bounded(int(stems.size()))])
                + QString::number(random.bounded(100'000)) + QLatin1Char('_') + QString::number(i)
                + QString::fromUtf8(extensions[random.bounded(int(extensions.size()))]);
            const QByteArray path = root + '/' + QFile::encodeName(name);
            const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
            if (fd < 0)
                qFatal("cannot create %s", path.constData());
            if (::ftruncate(fd, random.bounded(4'000'000)) != 0)
                qFatal("cannot size %s", path.constData());
            const timespec when {1'400'000'000 + random.bounded(315'000'000), 0};
            const timespec times[2] {when, when};
            ::futimens(fd, times);
            ::close(fd);
        }
    }

    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};
