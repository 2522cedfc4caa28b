#include "services/watching/InotifyWatchTree.h"

#include "model/files/Paths.h"
#include "platform/files/Subfolders.h"
#include "platform/files/Utf8.h"

#include <QFile>

#include <algorithm>
#include <cerrno>

namespace {

QByteArray joined(const QByteArray &folder, const QByteArray &name)
{
    // A root given as "/" or with a trailing slash already ends in one.
    if (folder.endsWith('/'))
        return folder + name;
    return folder + '/' + name;
}

// The text of a path when it is valid UTF-8. The crawl leaves out a name that
// is not, and all below it; so do the changes: decoded with U+FFFD in it, the
// path would name a place that does not exist (or another item), and the
// store would index it.
std::optional<QString> decoded(const QByteArray &path)
{
    return decodeUtf8Strictly(path);
}

IndexChange rescanOf(const QString &path)
{
    IndexChange change;
    change.path = path;
    change.mustRescanSubtree = true;
    return change;
}

// Adds the entry `name` of the folder `folder` (decoded) as created; false
// when it is left out.
bool reportListed(const QString &folder, QByteArrayView name, bool isFolder,
                  QList<IndexChange> &listed)
{
    // The crawl leaves out a name that is not valid UTF-8, and all below it:
    // so does this, or the rescan would find an entry it never made.
    const std::optional<QString> text = decodeUtf8Strictly(name);
    if (!text)
        return false;
    IndexChange change;
    change.path = appendingPathComponent(folder, *text);
    change.isDirectory = isFolder;
    change.created = true;
    listed.append(std::move(change));
    return true;
}

QStringList sorted(QStringList paths)
{
    paths.sort();
    return paths;
}

}  // namespace

InotifyWatchTree::InotifyWatchTree(Inotify &inotify, const QStringList &roots, Options options)
    : m_inotify(inotify)
    , m_rootPaths(roots)
    , m_options(std::move(options))
    , m_crossing(m_options.mountTable)
{ }

InotifyWatchTree::~InotifyWatchTree() = default;

void InotifyWatchTree::watchAll()
{
    std::deque<Visit> queue;
    for (const QString &path : m_rootPaths) {
        auto root = std::make_unique<Node>();
        root->name = QFile::encodeName(path);
        queue.push_back({root.get(), std::nullopt});
        m_roots.push_back(std::move(root));
    }
    walk(std::move(queue));
}

void InotifyWatchTree::walk(std::deque<Visit> queue, QList<IndexChange> *listed)
{
    int reportsLeft = listed ? m_options.reportBudget : 0;
    while (!queue.empty() && !m_options.cancelled()) {
        const Visit visit = queue.front();
        queue.pop_front();
        Node *node = visit.node;
        const QByteArray path = pathOf(node);
        const bool isRoot = !visit.parentDevice;
        // A root given as a symbolic link to a folder is watched; links below are not followed.
        const std::optional<dev_t> device = folderDevice(path, /*followLink=*/isRoot);
        if (!device
            || (!isRoot && *device != *visit.parentDevice && !m_crossing.mayEnter(*device))) {
            forget(node);
            continue;
        }
        node->device = *device;
        if (m_byWatch.size() >= m_options.watchBudget) {
            m_unwatched.insert(node);
            continue;
        }
        // The watch goes on before the listing, so a folder created in
        // between is either listed or reported.
        const int wd
            = m_inotify.addWatch(path, folderEntryEvents | (isRoot ? 0 : uint32_t(IN_DONT_FOLLOW)));
        if (wd == -ENOSPC) {  // the system's own limit, shared with other programs
            m_unwatched.insert(node);
            continue;
        }
        if (wd < 0) {  // vanished or unreadable
            forget(node);
            continue;
        }
        if (Node *owner = m_byWatch.value(wd)) {  // already watched
            if (!takeOver(owner, node))
                forget(node);
            continue;
        }
        node->wd = wd;
        m_byWatch.insert(wd, node);
        // Decoded once for all its entries; a folder whose own path is not
        // valid UTF-8 reports none of them.
        const std::optional<QString> text = reportsLeft > 0 ? decoded(path) : std::nullopt;
        forEachEntry(path, [&](QByteArrayView name, bool isFolder) {
            if (text && reportsLeft > 0 && reportListed(*text, name, isFolder, *listed))
                --reportsLeft;
            if (isFolder) {
                Node *child = adopt(node, name.toByteArray(), std::make_unique<Node>());
                queue.push_back({child, *device});
            }
        });
    }
}

QList<IndexChange> InotifyWatchTree::apply(const QList<InotifyRecord> &records)
{
    QList<IndexChange> changes;
    changes.reserve(records.size());
    for (const InotifyRecord &record : records)
        translate(record, changes);
    // The two halves of a rename are queued together, so a folder moved away
    // whose arrival is not among the records read left the tree. Should the
    // arrival come later after all, it counts as a folder moved in.
    // One at a time: forgetting a folder also drops the waiting folders in it.
    while (!m_movedAway.isEmpty()) {
        Node *gone = *m_movedAway.cbegin();
        m_movedAway.erase(m_movedAway.cbegin());
        forget(gone);
    }
    return changes;
}

void InotifyWatchTree::translate(const InotifyRecord &record, QList<IndexChange> &changes)
{
    if (record.mask & IN_Q_OVERFLOW) {
        restart(changes);
        return;
    }
    Node *node = m_byWatch.value(record.wd);
    if (record.mask & IN_IGNORED) {  // the kernel ended the watch
        if (node) {
            node->wd = -1;
            m_byWatch.remove(record.wd);
        }
        return;
    }
    if (!node)
        return;  // a watch already given up
    const bool isDirectory = record.mask & IN_ISDIR;
    if (record.name.isEmpty()) {
        // A folder inside the tree is reported by its parent; a root has none.
        if (!node->parent && (record.mask & (IN_DELETE_SELF | IN_MOVE_SELF))) {
            if (const std::optional<QString> path = decoded(pathOf(node))) {
                IndexChange change;
                change.path = *path;
                change.isDirectory = true;
                change.removed = record.mask & IN_DELETE_SELF;
                change.renamed = record.mask & IN_MOVE_SELF;
                changes.append(change);
            }
            forget(node);
        }
        return;
    }
    // An entry whose path is not valid UTF-8 is followed all the same (a
    // folder keeps its watches, to be renamed to a valid name later), but
    // reports nothing.
    const std::optional<QString> path = decoded(joined(pathOf(node), record.name));
    if (path) {
        IndexChange change;
        change.path = *path;
        change.isDirectory = isDirectory;
        change.created = record.mask & IN_CREATE;
        change.removed = record.mask & IN_DELETE;
        change.renamed = record.mask & (IN_MOVED_FROM | IN_MOVED_TO);
        changes.append(change);
    }
    if (!isDirectory)
        return;
    const auto child = node->children.find(record.name);
    Node *existing = child == node->children.end() ? nullptr : child->second.get();
    if (record.mask & (IN_CREATE | IN_MOVED_TO)) {
        folderArrived(node, record, changes);
        if (path)
            changes.append(rescanOf(*path));
    } else if (existing && (record.mask & IN_DELETE)) {
        forget(existing);
    } else if (existing && (record.mask & IN_MOVED_FROM)) {
        m_movedAway.insert(record.cookie, existing);
    }
}

void InotifyWatchTree::folderArrived(Node *parent, const InotifyRecord &record,
                                     QList<IndexChange> &changes)
{
    if (record.mask & IN_MOVED_TO) {
        if (Node *moved = m_movedAway.take(record.cookie)) {
            // Moved within the tree: its watches stay, its path follows.
            adopt(parent, record.name, detach(moved));
            return;
        }
    }
    Node *child = adopt(parent, record.name, std::make_unique<Node>());
    // What a new folder held before its watches were in place sent no
    // events: reported from the listing its watches need anyway, it is
    // findable with this batch rather than only after the rescan. A folder
    // moved in is left to its rescan: it may hold a whole tree, listed there.
    walk({{child, parent->device}}, (record.mask & IN_CREATE) ? &changes : nullptr);
}

bool InotifyWatchTree::takeOver(Node *owner, Node *met)
{
    // A root stays one, to report its own removal. A folder met below itself
    // or still reached by its old path is watched twice (a bind mount):
    // once is enough.
    if (!owner->parent || namesSameEntry(pathOf(owner), pathOf(met)))
        return false;
    for (const Node *above = met->parent; above; above = above->parent) {
        if (above == owner)
            return false;
    }
    // Moved here unseen: its move away, read now or later, finds it gone
    // from its old parent and leaves it be.
    m_movedAway.removeIf([owner](const auto &entry) { return entry.value() == owner; });
    // Copied: adopting in its place ends `met`.
    const QByteArray name = met->name;
    adopt(met->parent, name, detach(owner));
    return true;
}

void InotifyWatchTree::restart(QList<IndexChange> &changes)
{
    for (const QString &root : std::as_const(m_rootPaths))
        changes.append(rescanOf(root));
    // Walk afresh: a folder still there gets its old watch back from the
    // kernel (one per inode), and the watches not found again are ended.
    const QHash<int, Node *> old = std::exchange(m_byWatch, {});
    const std::vector<std::unique_ptr<Node>> oldRoots = std::exchange(m_roots, {});
    m_unwatched.clear();
    m_movedAway.clear();
    watchAll();
    for (auto it = old.cbegin(); it != old.cend(); ++it) {
        if (!m_byWatch.contains(it.key()))
            m_inotify.removeWatch(it.key());
    }
}

InotifyWatchTree::Node *InotifyWatchTree::adopt(Node *parent, const QByteArray &name,
                                                std::unique_ptr<Node> child)
{
    // Whatever bore the name before was replaced (a rename over an empty folder).
    const auto replaced = parent->children.find(name);
    if (replaced != parent->children.end())
        forget(replaced->second.get());
    child->name = name;
    child->parent = parent;
    Node *raw = child.get();
    parent->children.emplace(name, std::move(child));
    return raw;
}

std::unique_ptr<InotifyWatchTree::Node> InotifyWatchTree::detach(Node *node)
{
    std::unique_ptr<Node> owned;
    if (node->parent) {
        const auto it = node->parent->children.find(node->name);
        owned = std::move(it->second);
        node->parent->children.erase(it);
    } else {
        const auto it = std::find_if(m_roots.begin(), m_roots.end(),
                                     [node](const auto &root) { return root.get() == node; });
        owned = std::move(*it);
    }
    owned->parent = nullptr;
    return owned;
}

void InotifyWatchTree::forget(Node *node)
{
    unregister(*node);
    detach(node);
}

void InotifyWatchTree::unregister(Node &node)
{
    for (auto &[name, child] : node.children)
        unregister(*child);
    if (node.wd >= 0) {
        m_inotify.removeWatch(node.wd);
        m_byWatch.remove(node.wd);
        node.wd = -1;
    }
    m_unwatched.remove(&node);
    m_movedAway.removeIf([&node](const auto &entry) { return entry.value() == &node; });
}

QByteArray InotifyWatchTree::pathOf(const Node *node) const
{
    if (!node->parent)
        return node->name;
    return joined(pathOf(node->parent), node->name);
}

QStringList InotifyWatchTree::pathsOf(const QList<const Node *> &nodes) const
{
    QStringList paths;
    paths.reserve(nodes.size());
    for (const Node *node : nodes) {
        if (std::optional<QString> path = decoded(pathOf(node)))
            paths.append(std::move(*path));
    }
    return sorted(paths);
}

QStringList InotifyWatchTree::watchedFolders() const
{
    QList<const Node *> nodes;
    for (const Node *node : m_byWatch)
        nodes.append(node);
    return pathsOf(nodes);
}

QStringList InotifyWatchTree::unwatchedFolders() const
{
    QList<const Node *> nodes;
    for (const Node *node : m_unwatched)
        nodes.append(node);
    return pathsOf(nodes);
}
