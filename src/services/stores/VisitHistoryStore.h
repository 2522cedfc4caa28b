#pragma once

#include "model/files/PathMapping.h"
#include "model/lists/VisitHistoryEntry.h"
#include "model/lists/VisitRecording.h"
#include "services/stores/StoreSaver.h"

#include <QObject>
#include <QSet>

// The folders the user entered, newest first, saved to "visit-history.json"
// 0.5 s after a change. GUI thread only. entriesChanged fires only when the
// list really changes.
class VisitHistoryStore final
    : public QObject
    , public VisitRecording {
    Q_OBJECT
public:
    VisitHistoryStore(PersistenceService &service, Scheduler &scheduler, QObject *parent = nullptr);

    const QList<VisitHistoryEntry> &entries() const { return m_entries; }
    // Assigns from outside (the loaded file at start-up): no save.
    void setEntries(const QList<VisitHistoryEntry> &entries);

    bool showPopover() const { return m_showPopover; }
    void setShowPopover(bool show);

    // The folder becomes the newest entry (at most 1000 are kept); saves even
    // when it already was.
    void recordVisit(const QString &folder) override;
    // Entries follow renamed and moved folders.
    void remapPaths(const QList<PathMapping> &mappings);
    // Entries inside deleted folders move to their nearest surviving parent.
    void removePaths(const QSet<QString> &paths);
    // Deletes every entry of the folder `path`.
    void removeEntry(const QString &path);
    // Undoes removeEntry: puts `entry` back at `index` (clamped to the list),
    // replacing an entry of the same folder recorded meanwhile.
    void restoreEntry(const VisitHistoryEntry &entry, qint64 index);

    void cancelPendingSave() { m_saver.cancel(); }
    // Cancels the pending save and writes the current list now (at quit).
    void saveNow();

Q_SIGNALS:
    void entriesChanged(const QList<VisitHistoryEntry> &entries);
    void showPopoverChanged(bool show);

private:
    // Assigns when different, then saves; does nothing otherwise.
    void replaceIfChanged(const QList<VisitHistoryEntry> &entries);
    void scheduleSave();

    QList<VisitHistoryEntry> m_entries;
    bool m_showPopover = false;
    StoreSaver m_saver;
};
