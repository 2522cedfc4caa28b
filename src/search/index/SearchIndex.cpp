#include "search/index/SearchIndex.h"

#include "model/files/Paths.h"
#include "platform/files/FileOps.h"
#include "search/index/HugePages.h"
#include "search/index/PathSplit.h"
#include "search/index/RowNaming.h"
#include "services/scheduling/SerialExecutor.h"
#include "services/scheduling/WorkerGang.h"

#include <QThread>

#include <algorithm>
#include <cstring>
#include <limits>
#include <numeric>
#include <utility>

namespace {

// Whether the path has an empty, "." or ".." component or a trailing "/".
// Crawled paths are clean already; QDir::cleanPath costs an allocation per
// path, so only paths that need it go through it. Looks at the UTF-8 bytes,
// in which "/" and "." never occur inside another character.
bool needsCleaning(QByteArrayView path)
{
    const char *const begin = path.data();
    const char *const end = begin + path.size();
    if (path.size() > 1 && end[-1] == '/')
        return true;
    for (const char *component = begin;;) {
        const auto *slash
            = static_cast<const char *>(std::memchr(component, '/', std::size_t(end - component)));
        const char *componentEnd = slash ? slash : end;
        const qsizetype length = componentEnd - component;
        if ((length == 1 && component[0] == '.')
            || (length == 2 && component[0] == '.' && component[1] == '.'))
            return true;
        if (!slash)
            return false;
        if (length == 0 && component != begin)
            return true;  // "//"
        component = slash + 1;
    }
}

QString standardized(const QString &path)
{
    QByteArray scratch;
    return needsCleaning(utf8Of(path, scratch)) ? standardizedPath(path) : path;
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

SearchIndex::SearchIndex()
    : SearchIndex(Split::standard())
{ }

SearchIndex::SearchIndex(Split split)
    : m_split(split)
{ }

SearchIndex::Split SearchIndex::Split::standard()
{
    // The cores this process may run on, not all the machine's.
    return {std::clamp(QThread::idealThreadCount() / 2, 1, 4), 1 << 13};
}

SearchIndex::~SearchIndex() = default;
SearchIndex::SearchIndex(SearchIndex &&) noexcept = default;
SearchIndex &SearchIndex::operator=(SearchIndex &&) noexcept = default;

void SearchIndex::setState(BuildState state)
{
    const bool wasReady = m_state.kind == BuildState::Kind::ready;
    m_state = state;
    if (state.kind == BuildState::Kind::ready) {
        m_namingWorker.reset();
        // Once: a rescan declares the index ready again after every batch.
        if (!wasReady)
            prepareSearches();
    }
}

quint64 SearchIndex::storedChildHash(qint32 id) const
{
    return childHash(m_parentIDs[std::size_t(id)], m_nameIDs[std::size_t(id)]);
}

qint32 SearchIndex::child(qint32 parent, qint32 nameID) const
{
    return m_children.find(childHash(parent, nameID), [&](qint32 id) {
        return m_nameIDs[std::size_t(id)] == nameID && m_parentIDs[std::size_t(id)] == parent;
    });
}

qint32 SearchIndex::childOrAppend(qint32 parent, qint32 nameID, bool isDirectory)
{
    if (m_nameIDs.size() >= std::size_t(std::numeric_limits<qint32>::max()))
        return child(parent, nameID);
    const qint32 id = entryCount();
    const qint32 found = m_children.findOrInsert(
        id, childHash(parent, nameID),
        [&](qint32 stored) {
            return m_nameIDs[std::size_t(stored)] == nameID
                && m_parentIDs[std::size_t(stored)] == parent;
        },
        [this](qint32 stored) { return storedChildHash(stored); });
    if (found != id)
        return found;
    m_nameIDs.push_back(nameID);
    m_parentIDs.push_back(parent);
    m_firstChild.push_back(kNone);
    m_nextSibling.push_back(parent == kNone ? kNone : m_firstChild[std::size_t(parent)]);
    if (parent != kNone)
        m_firstChild[std::size_t(parent)] = id;
    const std::size_t block = std::size_t(id / kCancelInterval);
    if (block == m_blockTopName.size())
        m_blockTopName.push_back(nameID);
    else
        m_blockTopName[block] = std::max(m_blockTopName[block], nameID);
    m_isDirectory.append(isDirectory);
    m_tombstoned.append(false);
    return id;
}

qint32 SearchIndex::resolveParent(QByteArrayView parentPath)
{
    // Consecutive entries of one folder resolve their parent by one comparison.
    if (!m_lastParentChain.empty() && parentPath == m_lastParentPath)
        return m_lastParentChain.back().second;

    // Walk up from the parent path, as insertion from the top would recurse,
    // until a folder on the last parent path.
    const std::size_t kept = unsharedLevels(
        parentPath, m_lastParentPath, m_lastParentChain.size(),
        [this](std::size_t k) { return m_lastParentChain[k].first; }, m_levels);
    qint32 id = kept > 0 ? m_lastParentChain[kept - 1].second : kNone;

    // Then down again, finding or creating each folder below it.
    m_lastParentChain.resize(kept);
    for (auto length = m_levels.rbegin(); length != m_levels.rend(); ++length) {
        const PathSplit split = splitPath(parentPath.first(*length));
        const qint32 nameID = m_names.internUtf8(split.name);
        id = nameID == kNone ? kNone : childOrAppend(id, nameID, /*isDirectory=*/true);
        if (id == kNone) {
            m_lastParentPath.clear();
            m_lastParentChain.clear();
            return kNone;
        }
        m_lastParentChain.emplace_back(*length, id);
    }
    m_lastParentPath.resize(parentPath.size());
    std::copy(parentPath.begin(), parentPath.end(), m_lastParentPath.begin());
    return id;
}

qint32 SearchIndex::insertPath(QByteArrayView path, std::optional<QByteArrayView> name,
                               bool isDirectory)
{
    const PathSplit split = splitPath(path);
    qint32 parent = kNone;
    if (!split.isTop) {
        parent = resolveParent(split.parent);
        if (parent == kNone)
            return kNone;
    }
    const qint32 nameID = m_names.internUtf8(name.value_or(split.name));
    if (nameID == kNone)
        return kNone;
    return childOrAppend(parent, nameID, isDirectory);
}

qint32 SearchIndex::insert(const QString &path, const std::optional<QString> &name,
                           bool isDirectory)
{
    const QByteArrayView bytes = utf8Of(path, m_utf8);
    if (!name)
        return insertPath(bytes, std::nullopt, isDirectory);
    return insertPath(bytes, QByteArrayView(name->toUtf8()), isDirectory);
}

qint32 SearchIndex::insertUtf8(QByteArrayView path, QByteArrayView name, bool isDirectory)
{
    return insertPath(path, name, isDirectory);
}

void SearchIndex::reserve(qsizetype entries, const std::optional<NameExtent> &names)
{
    if (entries <= entryCount())
        return;
    // The figures changed a little since they were counted (and a count of
    // rows leaves out the folders above them): a sixteenth more spares a
    // table a rehash of everything in it for a few new entries at the end.
    // A damaged file's figure near the largest number is left as it is for
    // the pool to bound.
    const auto withMargin = [](qint64 figure) {
        constexpr qint64 most = std::numeric_limits<qint64>::max();
        return figure > most - figure / 16 ? most : figure + figure / 16;
    };
    const auto count
        = std::size_t(std::min<qint64>(withMargin(entries), std::numeric_limits<qint32>::max()));
    m_children.reserve(count, [this](qint32 stored) { return storedChildHash(stored); });
    for (std::vector<qint32> *column : {&m_nameIDs, &m_parentIDs, &m_firstChild, &m_nextSibling}) {
        column->reserve(count);
        adviseHugePages(*column);
    }
    if (names) {
        // The figures come from a file: a row brings its name and seldom any
        // other (the folders above the stored ones), which bounds them.
        m_names.reserve(NameExtent {std::min<qint64>(withMargin(names->names), 2 * entries + 1024),
                                    withMargin(names->bytes), withMargin(names->foldedBytes)});
        return;
    }
    // A disk's tree has about one new name in every two entries; a tree of
    // many files under few names leaves this room in the table unused,
    // three bytes per entry.
    m_names.reserve(entries / 2, entries);
}

void SearchIndex::insertRows(const SearchIndexDatabase::RowPage &rows, const RowPlan *plan)
{
    // Below this, handing the names to another thread costs more than it saves.
    constexpr qsizetype parallelRows = 1024;
    qsizetype row = 0;
    if (rows.size() >= parallelRows) {
        std::optional<RowPlan> ownPlan;
        if (!plan || plan->size() < rows.size())
            plan = &ownPlan.emplace(rows);
        row = linkNamedRows(rows, *plan);
    }
    // What is left goes one by one: a small page, or the rest of a large one
    // once the index or its names are full (which leaves out what does not fit).
    for (; row < rows.size(); ++row)
        insertPath(rows.path(row), rows.name(row), rows.isDirectory(row));
}

qsizetype SearchIndex::linkNamedRows(const SearchIndexDatabase::RowPage &rows, const RowPlan &plan)
{
    // The plan's chain starts empty, and so does this one.
    m_lastParentPath.clear();
    m_lastParentChain.clear();
    if (!m_namingWorker)
        m_namingWorker = std::make_unique<SerialExecutor>();
    RowNaming naming(m_names, rows, plan, *m_namingWorker);
    qsizetype lastParentRow = -1;
    qsizetype row = 0;
    for (; row < rows.size() && naming.wait(row); ++row) {
        const RowPlan::Step &step = plan.step(row);
        qint32 parent = kNone;
        if (step.kept == RowPlan::kSameParent) {
            parent = m_lastParentChain.back().second;
        } else if (step.kept != RowPlan::kTop) {
            m_lastParentChain.resize(std::size_t(step.kept));
            if (step.kept > 0)
                parent = m_lastParentChain.back().second;
            for (qint32 level = step.levelBegin; level < step.levelEnd; ++level) {
                parent = childOrAppend(parent, naming.levelNameID(level), /*isDirectory=*/true);
                if (parent == kNone)
                    break;
                m_lastParentChain.emplace_back(plan.level(level).length, parent);
            }
            if (parent == kNone)
                break;
            lastParentRow = row;
        }
        if (childOrAppend(parent, naming.nameID(row), rows.isDirectory(row)) == kNone)
            break;
    }
    naming.finish();
    if (row == rows.size() && lastParentRow >= 0) {
        m_lastParentPath = splitPath(rows.path(lastParentRow)).parent.toByteArray();
    } else {
        m_lastParentPath.clear();
        m_lastParentChain.clear();
    }
    return row;
}

qint32 SearchIndex::insertStandardized(const QString &path, bool isDirectory)
{
    QByteArrayView bytes = utf8Of(path, m_utf8);
    if (needsCleaning(bytes))
        bytes = utf8Of(standardizedPath(path), m_utf8);
    return insertPath(bytes, std::nullopt, isDirectory);
}

std::optional<qint32> SearchIndex::lookup(const QString &path) const
{
    // Walks down from the top, one component at a time.
    std::vector<QStringView> names;
    for (PathSplit split = splitPath(path);; split = splitPath(split.parent)) {
        names.push_back(split.name);
        if (split.isTop)
            break;
    }
    qint32 id = kNone;
    for (auto name = names.rbegin(); name != names.rend(); ++name) {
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
    if (chain.size() <= 1)
        return QStringLiteral("/");
    QString result;
    // The top entry "/" is left out; each other name is preceded by "/".
    for (auto nameID = chain.rbegin() + 1; nameID != chain.rend(); ++nameID)
        result += QLatin1Char('/') + m_names.name(*nameID);
    return result;
}

std::vector<qint32> SearchIndex::children(qint32 id) const
{
    std::vector<qint32> ids;
    for (qint32 c = m_firstChild[std::size_t(id)]; c != kNone; c = m_nextSibling[std::size_t(c)])
        ids.push_back(c);
    return ids;
}

IndexEntry SearchIndex::entry(qint32 id) const
{
    return {m_nameIDs[std::size_t(id)], m_parentIDs[std::size_t(id)],
            quint8(m_isDirectory.test(id) ? IndexEntry::kDirectoryFlag : 0)};
}

void SearchIndex::ingest(const QList<RawEntry> &batch)
{
    for (const RawEntry &raw : batch)
        insertStandardized(raw.url, raw.isDirectory);
    m_state = BuildState::building(entryCount());
}

void SearchIndex::upsert(const QString &path, bool isDirectory)
{
    const qint32 id = insertStandardized(path, isDirectory);
    settleMemo();
    for (qint32 e = id; e != kNone; e = m_parentIDs[std::size_t(e)])
        m_tombstoned.reset(e);
}

void SearchIndex::setSubtree(qint32 top, bool tombstoned)
{
    settleMemo();
    const auto mark = [&](qint32 e) { tombstoned ? m_tombstoned.set(e) : m_tombstoned.reset(e); };
    // Depth first through the child lists, without a stack.
    mark(top);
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
    clearMemo();  // first, so that no change lists a memo kept by name
    for (const IndexChange &change : changes) {
        if (change.mustRescanSubtree)
            continue;  // The caller rescans the subtree.
        if (change.renamed) {
            // Tested exactly as reported: the item may exist under this spelling only.
            if (itemExists(change.path))
                upsert(change.path, change.isDirectory);
            else
                tombstoneSubtree(standardized(change.path));
        } else if (change.created) {
            upsert(change.path, change.isDirectory);
        } else if (change.removed) {
            tombstoneSubtree(standardized(change.path));
        }
    }
}

void SearchIndex::removeRoot(const QString &path)
{
    clearMemo();
    tombstoneSubtree(standardized(path));
}

void SearchIndex::restoreRoot(const QString &path)
{
    const std::optional<qint32> id = lookup(standardized(path));
    if (!id)
        return;
    clearMemo();
    setSubtree(*id, /*tombstoned=*/false);
}

void SearchIndex::clearMemo()
{
    m_lastQuery.clear();
    keepSpareList(std::exchange(m_lastCandidateIDs, {}));
    m_memoSpineCount = 0;
    m_memoByName = false;
}

std::size_t SearchIndex::memoryBytes() const
{
    const auto bytes = [](const auto &v) { return v.capacity() * sizeof(v[0]); };
    return m_names.memoryBytes() + bytes(m_nameIDs) + bytes(m_parentIDs) + bytes(m_firstChild)
        + bytes(m_nextSibling) + bytes(m_blockTopName) + m_isDirectory.memoryBytes()
        + m_children.memoryBytes() + m_tombstoned.memoryBytes() + bytes(m_lastCandidateIDs)
        + m_nameMatch.capacity() + m_memoStates.capacity()
        + std::accumulate(
               m_spareLists.begin(), m_spareLists.end(), std::size_t(0),
               [&bytes](std::size_t sum, const auto &list) { return sum + bytes(list); });
}
