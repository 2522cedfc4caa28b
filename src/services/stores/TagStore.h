#pragma once

#include "model/files/PathMapping.h"
#include "services/stores/StoreSaver.h"

#include <QMap>
#include <QObject>
#include <QSet>

// The colour tag of each tagged item: path key (standardized path,
// canonically composed) -> palette id, saved to "tags.json" 0.5 s after a
// change. Ids are not checked against the palette. GUI thread only.
// allChanged fires only when the map really changes, and the generation
// moves with it.
class TagStore final : public QObject {
    Q_OBJECT
public:
    TagStore(PersistenceService &service, Scheduler &scheduler, QObject *parent = nullptr);

    const QMap<QString, QString> &all() const { return m_all; }
    // Counts the changes of the map: a reader that keeps something derived
    // from the tags (a list grouped by tag) rebuilds it only when this moved.
    quint64 generation() const { return m_generation; }
    // Assigns from outside (the loaded file at start-up): no save.
    void setAll(const QMap<QString, QString> &all);

    std::optional<QString> tagID(const QString &item) const;
    // How many items carry the palette id.
    qsizetype usageCount(const QString &paletteID) const;
    // Assigns the whole map and saves, also when it did not change.
    void replaceAll(const QMap<QString, QString> &all);
    // Untags every item that carries the palette id.
    void removeTag(const QString &paletteID);
    // Tags follow renamed and moved items (see remappedPathKeys).
    void remapPaths(const QList<PathMapping> &mappings);
    // Forgets the tags of deleted items and of everything inside them.
    void removePaths(const QSet<QString> &paths);

    void cancelPendingSave() { m_saver.cancel(); }
    // Cancels the pending save and writes the current map now (at quit).
    void saveNow();

Q_SIGNALS:
    void allChanged(const QMap<QString, QString> &all);

private:
    void assign(QMap<QString, QString> all);
    // Drops the entries `drop` picks; assigns and saves only when one went.
    void removeIf(const std::function<bool(const QString &path, const QString &id)> &drop);
    void scheduleSave();

    QMap<QString, QString> m_all;
    quint64 m_generation = 0;
    StoreSaver m_saver;
};
