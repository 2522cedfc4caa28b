/*
 * Keeps every indexed path as an entry in parallel arrays (name id, parent id, first child, next
 * sibling, directory and tombstone bits), with a hash table from (parent, name id) to entry for
 * finding children. Inserting a path first resolves its parent path, creating missing folders
 * above it, and caches the last parent resolved. Lookup walks down from the top entry, while
 * path() walks up through parent ids. Reported changes either upsert entries or tombstone whole
 * subtrees, and each change clears the query memo that search reuses.
 */
#include "search/SearchIndex.h"

#include "model/Paths.h"

#include <QFileInfo>

#include <limits>

namespace {

// Where a path hangs in the tree. "/" and a path without any "/" are top
// entries (their parent path is the path itself).
struct PathSplit {
    QStringView parent;
    QStringView name;
    bool isTop = false;
};

PathSplit splitPath(QStringView path)
{
    if (path == u"/")
        return {path, path, true};
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash < 0)
        return {path, path, true};
    // The parent keeps at least one character, so "/a" splits into "/" and "a", and "/a/b" into
    // "/a" and "b".
    return {path.first(std::max<qsizetype>(slash, 1)), path.mid(slash + 1), false};
}

// Crawled paths are clean already; QDir::cleanPath costs an allocation per
// path, so only paths that need it go through it.
bool needsCleaning(QStringView path)
{
    const qsizetype n = path.size();
    if (n > 1 && path.endsWith(u'/'))
        return true;
    if (path == u"." || path == u".." || path.startsWith(u"./") || path.startsWith(u"../"))
        return true;
    // Visits each "/" that is not the last character and checks what follows it, so "/a//b",
    // "/a/./b" and "/a/.." all need cleaning.
    for (qsizetype i = path.indexOf(u'/'); i >= 0 && i + 1 < n; i = path.indexOf(u'/', i + 1)) {
        const QStringView rest = path.mid(i + 1);
        if (rest.startsWith(u'/') || rest == u"." || rest.startsWith(u"./") || rest == u".."
            || rest.startsWith(u"../"))
            return true;
    }
    return false;
}

QString standardized(const QString &path)
{
    return needsCleaning(path) ? standardizedPath(path) : path;
}

quint64 childHash(qint32 parent, qint32 nameID)
{
    // The pair packed into one key, then mixed (splitmix64's finalizer).
    quint64 x = (quint64(quint32(parent + 1)) << 32) | quint32(nameID);
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ull;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

}  // namespace

SearchIndex::SearchIndex() = default;

qint32 SearchIndex::child(qint32 parent, qint32 nameID) const
{
    // Different pairs can share a hash, so the predicate confirms both the name and the parent of
    // each candidate.
    return m_children.find(childHash(parent, nameID), [&](qint32 id) {
        return m_nameIDs[std::size_t(id)] == nameID && m_parentIDs[std::size_t(id)] == parent;
    });
}

qint32 SearchIndex::append(qint32 parent, qint32 nameID, bool isDirectory)
{
    // Caps the entry count so every id fits in a qint32; past the cap the path is not inserted.
    if (m_nameIDs.size() >= std::size_t(std::numeric_limits<qint32>::max()))
        return kNone;
    const qint32 id = entryCount();
    m_nameIDs.push_back(nameID);
    m_parentIDs.push_back(parent);
    m_firstChild.push_back(kNone);
    // The new entry goes to the front of its parent's child list, so children are linked newest
    // first.
    m_nextSibling.push_back(parent == kNone ? kNone : m_firstChild[std::size_t(parent)]);
    if (parent != kNone)
        m_firstChild[std::size_t(parent)] = id;
    // Records the largest name id in each block of kCancelInterval entries.
    const std::size_t block = std::size_t(id / kCancelInterval);
    if (block == m_blockTopName.size())
        m_blockTopName.push_back(nameID);
    else
        m_blockTopName[block] = std::max(m_blockTopName[block], nameID);
    m_isDirectory.resize(id + 1);
    if (isDirectory)
        m_isDirectory.set(id);
    m_tombstoned.resize(id + 1);
    // The callback recomputes the key of an already stored entry from its parent and name.
    m_children.insert(id, childHash(parent, nameID), [this](qint32 stored) {
        return childHash(m_parentIDs[std::size_t(stored)], m_nameIDs[std::size_t(stored)]);
    });
    return id;
}

qint32 SearchIndex::resolveParent(QStringView parentPath)
{
    // Consecutive entries of one folder resolve their parent by one comparison.
    if (parentPath == m_lastParentKey)
        return m_lastParentID;
    // Recursion through insertPath creates each missing ancestor as a directory, outermost
    // last-resolved first.
    const qint32 id = insertPath(parentPath, std::nullopt, /*isDirectory=*/true);
    if (id != kNone) {
        // Kept as a copy because the view may not outlive the caller's string; a failed insert
        // leaves the cache unchanged.
        m_lastParentKey = parentPath.toString();
        m_lastParentID = id;
    }
    return id;
}

qint32 SearchIndex::insertPath(QStringView path, std::optional<QStringView> name, bool isDirectory)
{
    const PathSplit split = splitPath(path);
    qint32 parent = kNone;
    if (!split.isTop) {
        parent = resolveParent(split.parent);
        if (parent == kNone)
            return kNone;
    }
    const qint32 nameID = m_names.intern(name.value_or(split.name));
    if (nameID == kNone)
        return kNone;
    // A duplicate returns the existing entry and leaves its directory bit as it was.
    const qint32 existing = child(parent, nameID);
    return existing != kNone ? existing : append(parent, nameID, isDirectory);
}

qint32 SearchIndex::insert(const QString &path, const std::optional<QString> &name,
                           bool isDirectory)
{
    return insertPath(path, name ? std::optional<QStringView>(*name) : std::nullopt, isDirectory);
}

std::optional<qint32> SearchIndex::lookup(const QString &path) const
{
    // Walks down from the top, one component at a time.
    std::vector<QStringView> names;
    // Collects names from the leaf up: "/a/b" gives "b", "a", "/", which are then matched top down
    // starting from kNone.
    for (PathSplit split = splitPath(path);; split = splitPath(split.parent)) {
        names.push_back(split.name);
        if (split.isTop)
            break;
    }
    qint32 id = kNone;
    for (auto name = names.rbegin(); name != names.rend(); ++name) {
        // Uses find rather than intern, so a lookup never adds names; an unknown name means no
        // such entry.
        const qint32 nameID = m_names.find(*name);
        if (nameID == kNone)
            return std::nullopt;
        id = child(id, nameID);
        if (id == kNone)
            return std::nullopt;
    }
    return id;
}

QString SearchIndex::path(qint32 id) const
{
    std::vector<qint32> chain;
    for (qint32 e = id; e != kNone; e = m_parentIDs[std::size_t(e)])
        chain.push_back(m_nameIDs[std::size_t(e)]);
    // A chain of one is the top entry alone.
    if (chain.size() <= 1)
        return QStringLiteral("/");
    QString result;
    // The top entry "/" is left out; each other name is preceded by "/".
    for (auto nameID = chain.rbegin() + 1; nameID != chain.rend(); ++nameID)
        result += QLatin1Char('/') + m_names.name(*nameID);
    return result;
}

IndexEntry SearchIndex::entry(qint32 id) const
{
    return {m_nameIDs[std::size_t(id)], m_parentIDs[std::size_t(id)],
            quint8(m_isDirectory.test(id) ? IndexEntry::kDirectoryFlag : 0)};
}

void SearchIndex::ingest(const QList<RawEntry> &batch)
{
    for (const RawEntry &raw : batch) {
        const QString path = standardized(raw.url);
        insertPath(path, splitPath(path).name, raw.isDirectory);
    }
    m_state = BuildState::building(entryCount());
}

void SearchIndex::upsert(const QString &path, bool isDirectory)
{
    const QString standard = standardized(path);
    const qint32 id = insertPath(standard, splitPath(standard).name, isDirectory);
    // Clears the tombstone on the entry and on every ancestor so that it is reachable again; its
    // descendants keep their marks.
    for (qint32 e = id; e != kNone; e = m_parentIDs[std::size_t(e)])
        m_tombstoned.reset(e);
}

void SearchIndex::setSubtree(qint32 top, bool tombstoned)
{
    const auto mark = [&](qint32 e) { tombstoned ? m_tombstoned.set(e) : m_tombstoned.reset(e); };
    // Depth first through the child lists, without a stack.
    mark(top);
    // Descends to a first child when there is one; otherwise climbs while there is no next
    // sibling, stopping at top, then moves to the sibling or ends.
    qint32 e = m_firstChild[std::size_t(top)];
    while (e != kNone) {
        mark(e);
        if (m_firstChild[std::size_t(e)] != kNone) {
            e = m_firstChild[std::size_t(e)];
            continue;
        }
        while (e != top && m_nextSibling[std::size_t(e)] == kNone)
            e = m_parentIDs[std::size_t(e)];
        e = e == top ? kNone : m_nextSibling[std::size_t(e)];
    }
}

void SearchIndex::tombstoneSubtree(const QString &path)
{
    if (const std::optional<qint32> id = lookup(path))
        setSubtree(*id, /*tombstoned=*/true);
}

void SearchIndex::apply(const QList<IndexChange> &changes)
{
    for (const IndexChange &change : changes) {
        if (change.mustRescanSubtree)
            continue;  // The caller rescans the subtree.
        if (change.renamed) {
            // Tested exactly as reported: the item may exist under this spelling only.
            if (QFileInfo::exists(change.path))
                upsert(change.path, change.isDirectory);
            else
                tombstoneSubtree(standardized(change.path));
        } else if (change.created) {
            upsert(change.path, change.isDirectory);
        } else if (change.removed) {
            tombstoneSubtree(standardized(change.path));
        }
    }
    // Search refines from the last query's candidate ids, which may no longer reflect the changed
    // tombstones, so the memo is dropped.
    clearMemo();
}

void SearchIndex::removeRoot(const QString &path)
{
    tombstoneSubtree(standardized(path));
    clearMemo();
}

void SearchIndex::restoreRoot(const QString &path)
{
    const std::optional<qint32> id = lookup(standardized(path));
    if (!id)
        return;
    setSubtree(*id, /*tombstoned=*/false);
    clearMemo();
}

void SearchIndex::clearMemo()
{
    m_lastQuery.clear();
    m_lastCandidateIDs = {};
    m_memoSpineCount = 0;
}

std::size_t SearchIndex::memoryBytes() const
{
    // Counts reserved capacity, not the size in use.
    const auto bytes = [](const auto &v) { return v.capacity() * sizeof(v[0]); };
    return m_names.memoryBytes() + bytes(m_nameIDs) + bytes(m_parentIDs) + bytes(m_firstChild)
        + bytes(m_nextSibling) + bytes(m_blockTopName) + m_isDirectory.memoryBytes()
        + m_children.memoryBytes() + m_tombstoned.memoryBytes() + bytes(m_lastCandidateIDs)
        + m_nameMatch.capacity();
}
