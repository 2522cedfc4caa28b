/*
 * Holds the bookmark list and keeps it in step with its file. Each edit changes m_bookmarks, emits
 * bookmarksChanged and schedules a save of a copy. setBookmarks and setShowPopover only assign and
 * signal.
 */
#include "services/stores/BookmarkStore.h"

#include "model/basics/Text.h"
#include "model/files/Paths.h"
#include "platform/files/FileOps.h"

BookmarkStore::BookmarkStore(PersistenceService &service, Scheduler &scheduler, Clock &clock,
                             UuidSource &uuids, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
    , m_uuids(uuids)
    , m_saver(service, scheduler)
{ }

void BookmarkStore::setBookmarks(const QList<Bookmark> &bookmarks)
{
    if (bookmarks == m_bookmarks)
        return;
    m_bookmarks = bookmarks;
    Q_EMIT bookmarksChanged(m_bookmarks);
}

void BookmarkStore::setShowPopover(bool show)
{
    if (show == m_showPopover)
        return;
    m_showPopover = show;
    Q_EMIT showPopoverChanged(show);
}

void BookmarkStore::scheduleSave()
{
    const QList<Bookmark> copy = m_bookmarks;
    m_saver.schedule([copy](PersistenceService &service) { service.saveBookmarks(copy); });
}

void BookmarkStore::saveNow()
{
    m_saver.saveNow([this](PersistenceService &service) { service.saveBookmarks(m_bookmarks); });
}

void BookmarkStore::add(const QString &folder)
{
    // Both the new folder and each stored url are standardized before textEquals compares them. A
    // match returns with no signal and no save.
    const QString path = standardizedPath(folder);
    for (const Bookmark &bookmark : std::as_const(m_bookmarks)) {
        if (textEquals(standardizedPath(bookmark.url), path))
            return;
    }
    // New entries get a fresh id from the UuidSource and the clock's time in UTC.
    m_bookmarks.append({m_uuids.make(), path, m_clock.now().toUTC()});
    Q_EMIT bookmarksChanged(m_bookmarks);
    scheduleSave();
}

void BookmarkStore::remove(const QUuid &id)
{
    m_bookmarks.removeIf([&](const Bookmark &bookmark) { return bookmark.id == id; });
    Q_EMIT bookmarksChanged(m_bookmarks);
    scheduleSave();
}

void BookmarkStore::removeMissing()
{
    const qsizetype before = m_bookmarks.size();
    // A folder this process cannot see (an unmounted volume) counts as gone.
    m_bookmarks.removeIf([](const Bookmark &bookmark) { return !itemExists(bookmark.url); });
    Q_EMIT bookmarksChanged(m_bookmarks);
    // For example, 5 bookmarks with 2 missing leave 3, so the sizes differ and a save is
    // scheduled. With none missing, the signal still fires but nothing is saved.
    if (m_bookmarks.size() != before)
        scheduleSave();
}

void BookmarkStore::replaceAll(const QList<Bookmark> &bookmarks)
{
    if (bookmarks == m_bookmarks)
        return;
    setBookmarks(bookmarks);
    scheduleSave();
}
