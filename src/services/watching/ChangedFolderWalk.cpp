#include "services/watching/ChangedFolderWalk.h"

#include "model/files/Paths.h"
#include "platform/files/Subfolders.h"
#include "platform/files/Utf8.h"

#include <QFile>

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

struct Folder {
    QByteArray path;  // the bytes handed to the kernel
    QString text;  // the same path as reported
    std::optional<dev_t> parentDevice;  // none for a root
    std::shared_ptr<const FolderAncestor> ancestors;
};

quint64 nanoseconds(const timespec &time)
{
    if (time.tv_sec < 0)
        return 0;
    return quint64(time.tv_sec) * 1'000'000'000u + quint64(time.tv_nsec);
}

}  // namespace

ChangedFolderWalk::ChangedFolderWalk(QStringList roots, QList<NoiseExclusionMatcher::Rule> rules,
                                     quint64 changedSince)
    : ChangedFolderWalk(std::move(roots), std::move(rules), changedSince, Options())
{ }

ChangedFolderWalk::ChangedFolderWalk(QStringList roots, QList<NoiseExclusionMatcher::Rule> rules,
                                     quint64 changedSince, Options options)
    : m_roots(std::move(roots))
    , m_rules(std::move(rules))
    , m_changedSince(changedSince)
    , m_options(std::move(options))
{ }

void ChangedFolderWalk::run(FolderListingStream &stream)
{
    MountCrossing crossing(m_options.mountTable);
    std::vector<Folder> stack;
    for (auto root = m_roots.crbegin(); root != m_roots.crend(); ++root) {
        const QString text = standardizedPath(*root);
        stack.push_back({QFile::encodeName(text), text, std::nullopt, nullptr});
    }
    FolderListingBatch batch;
    qsizetype batchEntries = 0;
    while (!stack.empty() && !stream.isTerminated()) {
        const Folder folder = std::move(stack.back());
        stack.pop_back();
        const bool isRoot = !folder.parentDevice;
        const int fd = ::open(folder.path.constData(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC | (isRoot ? 0 : O_NOFOLLOW));
        if (fd < 0)
            continue;
        DIR *listing = ::fdopendir(fd);  // owns fd from here on
        struct stat status { };
        if (!listing) {
            ::close(fd);
            continue;
        }
        if (::fstat(fd, &status) != 0
            || (!isRoot && status.st_dev != *folder.parentDevice
                && !crossing.mayEnter(status.st_dev))
            || isAmongAncestors(folder.ancestors.get(), status.st_dev, status.st_ino)) {
            ::closedir(listing);
            continue;
        }
        const bool changed
            = std::max(nanoseconds(status.st_mtim), nanoseconds(status.st_ctim)) >= m_changedSince;
        const auto self = std::make_shared<const FolderAncestor>(
            FolderAncestor {status.st_dev, status.st_ino, folder.ancestors});
        const bool isSystemRoot = folder.text == QLatin1String("/");
        const QString prefix = isSystemRoot ? folder.text : folder.text + QLatin1Char('/');
        const QByteArray bytePrefix = isSystemRoot ? folder.path : folder.path + '/';
        FolderListing found {folder.text, {}};
        while (const dirent *entry = ::readdir(listing)) {
            const char *name = entry->d_name;
            if (isDotOrDotDot(name))
                continue;
            const qsizetype nameLength = qsizetype(std::strlen(name));
            const std::optional<QString> text = decodeUtf8Strictly({name, nameLength});
            if (!text)
                continue;
            const bool entryIsFolder = isFolderEntry(fd, name, entry->d_type);
            const QString path = prefix + *text;
            if (changed)
                found.entries.append({path, *text, entryIsFolder});
            if (entryIsFolder && !NoiseExclusionMatcher::matches(path, m_rules))
                stack.push_back(
                    {bytePrefix + QByteArrayView(name, nameLength), path, status.st_dev, self});
        }
        ::closedir(listing);
        if (!changed)
            continue;
        batchEntries += found.entries.size() + 1;
        batch.append(std::move(found));
        if (batchEntries >= m_options.batchEntries) {
            stream.yield(std::exchange(batch, {}));
            batchEntries = 0;
        }
    }
    if (!batch.isEmpty())
        stream.yield(std::move(batch));
    stream.finish();
}

std::shared_ptr<FolderListingStream>
walkChangedFolders(const QStringList &roots, const QList<NoiseExclusionMatcher::Rule> &rules,
                   quint64 changedSince)
{
    constexpr qsizetype bufferedBatches = 4;
    auto stream = FolderListingStream::create(bufferedBatches);
    // Detached: the thread holds the stream and its own copies of the
    // arguments, and ends by itself once the walk is done or the consumer
    // has terminated the stream.
    std::thread([stream, roots, rules, changedSince] {
        ChangedFolderWalk(roots, rules, changedSince).run(*stream);
    }).detach();
    return stream;
}
