#pragma once

#include "model/lists/Bookmark.h"
#include "model/basics/Clock.h"
#include "model/basics/UuidSource.h"
#include "services/stores/StoreSaver.h"

#include <QObject>

// The user's bookmarked folders, in the user's order, saved to
// "bookmark.json" 0.5 s after a change. GUI thread only.
//
// bookmarksChanged fires when a whole new list differs from the old one, and
// always after add, remove and removeMissing (also when nothing changed).
class BookmarkStore final : public QObject {
    Q_OBJECT
public:
    BookmarkStore(PersistenceService &service, Scheduler &scheduler, Clock &clock,
                  UuidSource &uuids, QObject *parent = nullptr);

    const QList<Bookmark> &bookmarks() const { return m_bookmarks; }
    // Assigns from outside (the loaded file at start-up): no save.
    void setBookmarks(const QList<Bookmark> &bookmarks);

    bool showPopover() const { return m_showPopover; }
    void setShowPopover(bool show);

    // Bookmarks the folder (its standardized path) at the end of the list,
    // unless a bookmark of that folder exists: then nothing happens at all.
    // Existence is not checked.
    void add(const QString &folder);
    // Removes every bookmark with the id; saves even when there was none.
    void remove(const QUuid &id);
    // Removes the bookmarks whose folder no longer exists (as far as this
    // process can see); saves only when one went.
    void removeMissing();
    // Replaces the whole list (reordering, following moved folders); nothing
    // happens when it equals the current one.
    void replaceAll(const QList<Bookmark> &bookmarks);

    void cancelPendingSave() { m_saver.cancel(); }
    // Cancels the pending save and writes the current list now (at quit).
    void saveNow();

Q_SIGNALS:
    void bookmarksChanged(const QList<Bookmark> &bookmarks);
    void showPopoverChanged(bool show);

private:
    void scheduleSave();

    QList<Bookmark> m_bookmarks;
    bool m_showPopover = false;
    Clock &m_clock;
    UuidSource &m_uuids;
    StoreSaver m_saver;
};
