/*
 * Walks each root's tree depth-first on an explicit stack, opening every folder through its
 * already open parent, and streams the listings of folders changed since a moment. Each folder
 * taken off the stack is opened and checked against the mount and ancestor rules. When changed, it
 * is listed whole into the current batch. Its subfolders are pushed either way, since a changed
 * folder may lie below an unchanged one. Batches are yielded once they hold enough entries, the
 * remainder at the end, and the stream is finished. walkChangedFolders runs this on a detached
 * thread.
 */
#include "services/watching/ChangedFolderWalk.h"

#include "model/files/Paths.h"
#include "platform/files/FolderEntries.h"
#include "platform/files/Subfolders.h"
#include "platform/files/Utf8.h"

#include <QFile>

#include <algorithm>
#include <optional>
#include <thread>
#include <vector>

namespace {

// A folder waiting to be walked, opened through its parent (see Crawler).
struct Folder {
    // Held by a shared pointer so each waiting child keeps its parent open until it has been
    // opened itself.
    std::shared_ptr<const OpenFolder> parent;  // none for a root
    QByteArray name;  // the entry in `parent`; a root's whole path
    QString text;  // the path as reported
    // Also marks a root: only roots have none.
    std::optional<dev_t> parentDevice;  // none for a root
    std::shared_ptr<const FolderAncestor> ancestors;
};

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
    const NoiseExclusionMatcher::Matcher excluded(m_rules);
    std::vector<Folder> stack;
    // Pushed in reverse so the first root is walked first.
    for (auto root = m_roots.crbegin(); root != m_roots.crend(); ++root) {
        const QString text = standardizedPath(*root);
        stack.push_back({nullptr, QFile::encodeName(text), text, std::nullopt, nullptr});
    }
    FolderListingBatch batch;
    qsizetype batchEntries = 0;
    QByteArray buffer;  // for every folder's listing
    // Termination is checked before each folder; the stream is still finished below.
    while (!stack.empty() && !stream.isTerminated()) {
        Folder folder = std::move(stack.back());
        stack.pop_back();
        const bool isRoot = !folder.parentDevice;
        OpenFolder opened = openWalkedFolder(folder.parent.get(), folder.name);
        // Once opened, the child drops its hold, so a parent stays open only while children of it
        // still wait on the stack.
        folder.parent.reset();
        if (!opened.isOpen())
            continue;
        const FolderStatus status = opened.status();
        // A folder on another device is skipped unless the mount rules allow it; so is one whose
        // device and inode match an ancestor, which would loop.
        if ((!isRoot && status.device != *folder.parentDevice && !crossing.mayEnter(status.device))
            || isAmongAncestors(folder.ancestors.get(), status.device, status.inode))
            continue;
        // With changedSince 1000, a modification time of 900 and a status-change time of 1200 give
        // 1200, so the folder is listed; a time equal to changedSince counts too.
        const bool changed = std::max(status.modifiedNs, status.changedNs) >= m_changedSince;
        const auto self = std::make_shared<const FolderAncestor>(
            FolderAncestor {status.device, status.inode, folder.ancestors});
        // The root "/" already ends in a slash, so its entries become "/name" rather than
        // "//name".
        const QString prefix
            = folder.text == QLatin1String("/") ? folder.text : folder.text + QLatin1Char('/');
        auto shared = std::make_shared<const OpenFolder>(std::move(opened));
        FolderListing found {folder.text, {}};
        FolderEntries entries(*shared, buffer);
        while (entries.next()) {
            // A name that is not valid UTF-8 is neither listed nor entered.
            const std::optional<QString> text = decodeUtf8Strictly(entries.name());
            if (!text)
                continue;
            const bool entryIsFolder = entries.isFolder();
            const QString path = prefix + *text;
            if (changed)
                found.entries.append({path, *text, entryIsFolder});
            // An excluded folder is still listed as an entry, but not walked.
            if (entryIsFolder && !excluded.matches(path))
                stack.push_back({shared, entries.name().toByteArray(), path, status.device, self});
        }
        if (!changed)
            continue;
        // The folder itself counts as one, so with the default of 2000, two changed folders of 999
        // entries each fill a batch.
        batchEntries += found.entries.size() + 1;
        batch.append(std::move(found));
        if (batchEntries >= m_options.batchEntries) {
            stream.yield(std::exchange(batch, {}));
            batchEntries = 0;
        }
    }
    // The last, partly filled batch.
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
