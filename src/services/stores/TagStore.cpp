/*
 * Maps path keys to palette ids. Every change of the map goes through assign, which bumps
 * m_generation and emits allChanged together, and the editing methods then schedule a save of a
 * copy. removeTag and removePaths share removeIf, which rebuilds the map from the entries it
 * keeps.
 */
#include "services/stores/TagStore.h"

#include "model/files/PathKeyedMap.h"

TagStore::TagStore(PersistenceService &service, Scheduler &scheduler, QObject *parent)
    : QObject(parent)
    , m_saver(service, scheduler)
{ }

void TagStore::setAll(const QMap<QString, QString> &all)
{
    // The map is rekeyed before comparing, so only a map whose keyed form differs bumps the
    // generation.
    QMap<QString, QString> keyed = withPathKeys(all);
    if (keyed != m_all)
        assign(std::move(keyed));
}

void TagStore::assign(QMap<QString, QString> all)
{
    m_all = std::move(all);
    ++m_generation;
    Q_EMIT allChanged(m_all);
}

std::optional<QString> TagStore::tagID(const QString &item) const
{
    const auto found = m_all.constFind(pathKey(item));
    // Looks up by path key, so any spelling that keys to the same path finds the tag.
    return found == m_all.cend() ? std::nullopt : std::optional(*found);
}

qsizetype TagStore::usageCount(const QString &paletteID) const
{
    return std::count_if(m_all.cbegin(), m_all.cend(),
                         [&](const QString &id) { return textEquals(id, paletteID); });
}

void TagStore::replaceAll(const QMap<QString, QString> &all)
{
    setAll(all);
    scheduleSave();
}

void TagStore::removeIf(const std::function<bool(const QString &, const QString &)> &drop)
{
    QMap<QString, QString> kept;
    for (auto it = m_all.cbegin(); it != m_all.cend(); ++it) {
        if (!drop(it.key(), it.value()))
            kept.insert(it.key(), it.value());
    }
    // Equal sizes mean no entry was dropped. For example, {a: red, b: blue, c: red} with red
    // dropped keeps {b}; the sizes are 1 and 3, so it assigns and saves.
    if (kept.size() == m_all.size())
        return;
    assign(std::move(kept));
    scheduleSave();
}

void TagStore::removeTag(const QString &paletteID)
{
    removeIf([&](const QString &, const QString &id) { return textEquals(id, paletteID); });
}

void TagStore::removePaths(const QSet<QString> &paths)
{
    removeIf([&](const QString &path, const QString &) {
        return isPathCovered(path, paths, PathComparison::canonical);
    });
}

void TagStore::remapPaths(const QList<PathMapping> &mappings)
{
    if (auto remapped = remappedPathKeys(m_all, mappings)) {
        assign(std::move(*remapped));
        scheduleSave();
    }
}

void TagStore::scheduleSave()
{
    const QMap<QString, QString> copy = m_all;
    m_saver.schedule([copy](PersistenceService &service) { service.saveTags(copy); });
}

void TagStore::saveNow()
{
    m_saver.saveNow([this](PersistenceService &service) { service.saveTags(m_all); });
}
