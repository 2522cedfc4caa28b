#pragma once

#include "model/lists/VisitHistoryEntry.h"
#include "services/scheduling/Scheduler.h"

#include <QList>
#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

class AppState;
class VisitHistoryStore;

// What the visit-history sheet does, without its widgets: the folders it
// lists (those of the history that exist when it opens), the filter, the
// selection (by standardized path), deleting with a five-second undo, and
// opening a folder in a new tab. The history itself belongs to the store,
// which saves it 0.5 s after a change. GUI thread.
//
// The listed entries are a snapshot taken when the sheet opens and after an
// undo; otherwise they only shrink, so visits recorded meanwhile do not
// show. Signals fire only on a real change.
class VisitHistoryPopoverModel final : public QObject {
    Q_OBJECT
public:
    // A deletion that can still be undone, with where it stood in the store.
    struct DeletedEntry {
        VisitHistoryEntry entry;
        qint64 storeIndex = 0;

        friend bool operator==(const DeletedEntry &, const DeletedEntry &) = default;
    };

    struct Services {
        // Whether anything (folder or file) is at a path.
        std::function<bool(const QString &path)> itemExists;
        // The system beep: a chosen folder has gone.
        std::function<void()> beep;
    };

    static constexpr std::chrono::milliseconds undoWindow {5000};

    // The store, the state and the scheduler must outlive the model; the
    // undo's expiry is scheduled on `scheduler`.
    VisitHistoryPopoverModel(VisitHistoryStore &store, AppState &appState, Scheduler &scheduler,
                             Services services, QObject *parent = nullptr);
    ~VisitHistoryPopoverModel() override;

    VisitHistoryStore &store() const { return m_store; }

    const QString &filterQuery() const { return m_filterQuery; }
    // Keeps the selection while its entry stays listed, else the first.
    void setFilterQuery(const QString &query);
    const QList<VisitHistoryEntry> &visibleEntries() const { return m_visibleEntries; }
    // The rows: the listed entries for the empty filter, else the fuzzy
    // matches of folder name or path, best first. Computed on each call.
    QList<VisitHistoryEntry> filteredEntries() const;

    const std::optional<QString> &selectedID() const { return m_selectedID; }
    // A click on a row.
    void select(const QString &id);
    const std::optional<DeletedEntry> &lastDeleted() const { return m_lastDeleted; }

    // The placeholder of an empty history shows, instead of the filter and
    // the list, while the store holds nothing and no deletion can be undone.
    bool showsEmptyHistory() const;
    // 270 for an empty history, else 135 + 40 a stored entry up to twelve.
    static int panelHeight(qsizetype storedCount);

    // The sheet came on screen: lists the entries whose folders exist and
    // selects the newest unless the selection is still listed.
    void appear();
    // Up (-1) and Down (+1) over the rows, wrapping at the ends.
    void stepSelection(int step);
    // Return: opens the selected row's folder in a new tab and closes the
    // sheet; when the folder has gone, beeps and drops the row from this
    // list (the history keeps it). Nothing without a listed selection.
    void openSelected();
    // Removes the folder at standardized `path` from the history and offers
    // to undo that for five seconds (replacing an earlier offer); the row
    // that takes its place is selected.
    void deleteEntry(const QString &path);
    // Ctrl+D: deletes the selected entry. False, doing nothing, without one.
    bool deleteSelected();
    // Ctrl+Z: puts the last deletion back where it stood and selects it.
    // False, doing nothing, when there is none to undo.
    bool undoDelete();
    // Escape: clears the filter, or closes the sheet when it is empty.
    void escape();

Q_SIGNALS:
    void filterQueryChanged(const QString &query);
    void visibleEntriesChanged();
    void selectedIDChanged(const std::optional<QString> &id);
    void lastDeletedChanged(const std::optional<DeletedEntry> &deleted);

private:
    QList<VisitHistoryEntry> existingEntries() const;
    void setVisibleEntries(QList<VisitHistoryEntry> entries);
    void setSelectedID(const std::optional<QString> &id);
    void setLastDeleted(const std::optional<DeletedEntry> &deleted);
    void restartUndoTimer();

    VisitHistoryStore &m_store;
    AppState &m_appState;
    Scheduler &m_scheduler;
    Services m_services;
    QString m_filterQuery;
    QList<VisitHistoryEntry> m_visibleEntries;
    std::optional<QString> m_selectedID;
    std::optional<DeletedEntry> m_lastDeleted;
    Scheduler::Token m_undoExpiry = 0;  // 0: nothing scheduled
};
