/*
 * Holds a folder view's selection, cursor, anchor and marks over the items NavigatorListing shows,
 * and derives the view's display list and groupings from that listing on demand. displayList
 * caches the catalog's filtered and sorted list under the DisplayKey the owner's function returns,
 * and the grouping caches are keyed on that cached key, so each grouping path calls displayList
 * before reading it. adoptDisplay installs a display list and grouping made on the worker and
 * returns the ones replaced. Selection, anchor and cursor change through assignIfChanged, which
 * signals only the fields whose value differs; the tag context set by setTagContext feeds grouping
 * by tag.
 */
#include "state/navigation/ViewSelection.h"

#include "model/settings/TagPaletteEntry.h"
#include "services/stores/AppSettingsStore.h"
#include "services/stores/TagStore.h"
#include "state/navigation/NavigatorListing.h"
#include "state/navigation/SelectionFocus.h"
#include "state/navigation/SelectionRange.h"

#include <utility>

namespace {

// The tag function for groupings that ignore tags: it gives no tag for any id.
std::optional<QString> noTag(const QString &)
{
    return std::nullopt;
}

}  // namespace

ViewSelection::ViewSelection(const NavigatorListing &listing, DisplayKeySource displayKey,
                             GroupKeySource groupKey, QObject *parent)
    : QObject(parent)
    , m_listing(listing)
    , m_displayKey(std::move(displayKey))
    , m_groupKey(std::move(groupKey))
{ }

// Captures `tags` by reference, so the store must outlive the lookup; the generation is read once,
// here, and later keys the tag grouping cache.
ViewSelection::TagLookup ViewSelection::tagLookupOf(const TagStore &tags)
{
    return {[&tags](const QString &id) { return tags.tagID(id); }, tags.generation()};
}

ViewSelection::TagContext ViewSelection::tagContextOf(const TagStore &tags,
                                                      const AppSettingsStore &settings)
{
    // Each call of the first function makes a fresh lookup, so a grouping made later sees the
    // store's current generation; both stores are held by reference and must outlive the context.
    return {[&tags] { return tagLookupOf(tags); },
            [&settings] { return ::paletteTagIDs(settings.settings().tagPalette); }};
}

void ViewSelection::setTagContext(TagContext context)
{
    m_tagContext = std::move(context);
}

ViewSelection::TagLookup ViewSelection::tagLookup() const
{
    return m_tagContext.tags ? m_tagContext.tags() : TagLookup();
}

QStringList ViewSelection::paletteTagIDs() const
{
    return m_tagContext.paletteTagIDs ? m_tagContext.paletteTagIDs() : QStringList();
}

// Writes and signals only on a real change, and returns whether it wrote; the signal carries the
// field after assignment.
template<typename T, typename Signal>
bool ViewSelection::assignIfChanged(T &field, const T &value, Signal changed)
{
    if (field == value)
        return false;
    field = value;
    Q_EMIT(this->*changed)(field);
    return true;
}

// --- Display list -------------------------------------------------------------------

const QSet<QString> &ViewSelection::displayedIDs() const
{
    // Called first so that m_displayCacheKey is set before it is dereferenced below.
    const DisplayList &display = displayList();
    // With no filter the catalog's own id set stands for the displayed ids, so nothing is copied.
    if (m_displayCacheKey->filterQuery.isEmpty())
        return m_listing.catalog().idSet();
    // The id set is rebuilt only when the display key differs from the one it was last built for.
    if (m_displayedIDsKey != m_displayCacheKey) {
        QSet<QString> ids;
        ids.reserve(display.size());
        for (qsizetype i = 0; i < display.size(); ++i)
            ids.insert(display.at(i).id());
        m_displayedIDs = std::move(ids);
        m_displayedIDsKey = m_displayCacheKey;
    }
    return m_displayedIDs;
}

QList<FileItem> ViewSelection::displayItems() const
{
    return displayList().toList();
}

const DisplayList &ViewSelection::displayList() const
{
    // The owner's key is read on every call; the catalog rebuilds the list only when that key
    // differs from the cached one, so a list adopted from the worker, whose key carries the
    // current generation, is reused as it is.
    DisplayKey key = m_displayKey();
    if (m_displayCacheKey != key) {
        m_displayCache
            = m_listing.catalog().display(key.filterQuery, key.sortKey, key.sortDirection);
        m_displayCacheKey = std::move(key);
    }
    return m_displayCache;
}

std::tuple<DisplayList, std::optional<ItemGrouping>, std::optional<ItemGrouping>>
ViewSelection::adoptDisplay(std::optional<std::pair<DisplayKey, DisplayList>> display,
                            std::optional<ItemGrouping> grouping)
{
    // The replaced cache and groupings are handed back so that the caller can free them, and only
    // then are the members reset.
    auto replaced = std::tuple {std::exchange(m_displayCache, {}), std::move(m_plainGrouping),
                                std::move(m_tagGrouping)};
    // Every cache is cleared, the tag grouping included, so anything not adopted here is rebuilt
    // from the new catalog on next use.
    m_displayCacheKey.reset();
    m_plainGrouping.reset();
    m_tagGrouping.reset();
    if (display) {
        // Made for the listing now shown, before its generation was known.
        display->first.itemsGeneration = m_listing.itemsGeneration();
        m_displayCacheKey = display->first;
        m_displayCache = std::move(display->second);
    }
    // A grouping is kept only alongside a display list; it takes that list's exact key, so
    // plainGrouping reuses it while the group key stays the same.
    if (grouping && m_displayCacheKey) {
        grouping->key.display = *m_displayCacheKey;
        m_plainGrouping = std::move(grouping);
    }
    return replaced;
}

QList<FileItem> ViewSelection::visibleItems() const
{
    QList<FileItem> items;
    // Flattens the groups in screen order, groups included.
    for (const FileGroup &group : visibleGroups())
        items.append(group.items);
    return items;
}

QList<FileGroup> ViewSelection::visibleGroups() const
{
    // `scratch` holds a grouping made only for this call (grouping by tag without a generation);
    // the returned reference points into it, so it must outlive that reference.
    std::optional<ItemGrouping> scratch;
    return currentGrouping(scratch).groups();
}

ViewSelection::GroupedDisplay ViewSelection::visibleSections() const
{
    std::optional<ItemGrouping> scratch;
    const ItemGrouping &grouping = currentGrouping(scratch);
    return {grouping.display, grouping.sections};
}

QStringList ViewSelection::untaggedVisibleIDs() const
{
    // Uses the plain grouping even when grouping by tag, so tags play no part and every item
    // counts as untagged.
    return plainGrouping(m_groupKey()).visibleIDs();
}

QStringList ViewSelection::visibleIDs() const
{
    std::optional<ItemGrouping> scratch;
    return currentGrouping(scratch).visibleIDs();
}

const ItemGrouping &ViewSelection::currentGrouping(std::optional<ItemGrouping> &scratch) const
{
    // Any group key but tag uses the cached plain grouping; grouping by tag uses the tag cache
    // when the lookup has a generation, and otherwise a grouping made fresh into `scratch`.
    const GroupKey group = m_groupKey();
    if (group != GroupKey::tag)
        return plainGrouping(group);
    const TagLookup tagOf = tagLookup();
    // Without a lookup every item lands in the untagged group, in display order.
    if (!tagOf.lookup)
        return plainGrouping(group);
    if (tagOf.generation)
        return tagGrouping(tagOf, paletteTagIDs());
    // Without a generation a cached grouping could not notice a tag change, so this one is made
    // for the call, and its key is never compared.
    scratch = ItemGrouping::make(ItemGrouping::Key {{}, group, {}, 0}, displayList(), tagOf.lookup,
                                 paletteTagIDs());
    return *scratch;
}

const ItemGrouping &ViewSelection::plainGrouping(GroupKey group) const
{
    const DisplayList &display = displayList();
    // Dereferences the cache key that the displayList call above has just set.
    ItemGrouping::Key key {*m_displayCacheKey, group, {}, 0};
    if (!m_plainGrouping || m_plainGrouping->key != key)
        m_plainGrouping = ItemGrouping::make(std::move(key), display, noTag, {});
    return *m_plainGrouping;
}

const ItemGrouping &ViewSelection::tagGrouping(const TagLookup &tagOf,
                                               const QStringList &paletteTagIDs) const
{
    const DisplayList &display = displayList();
    // The key holds the display key, the palette and the tag generation, so a change to any of
    // them remakes the grouping.
    ItemGrouping::Key key {*m_displayCacheKey, GroupKey::tag, paletteTagIDs, *tagOf.generation};
    if (!m_tagGrouping || m_tagGrouping->key != key)
        m_tagGrouping = ItemGrouping::make(std::move(key), display, tagOf.lookup, paletteTagIDs);
    return *m_tagGrouping;
}

// --- Selection, cursor and marks ------------------------------------------------

std::optional<FileItem> ViewSelection::cursorItem() const
{
    // The cursor item as it is listed now, found by id in the catalog; none without a cursor or
    // once the listing no longer holds that id.
    if (!m_storedSelectedItemID)
        return std::nullopt;
    const ItemCatalog &catalog = m_listing.catalog();
    const std::optional<qsizetype> position = catalog.positionOf(*m_storedSelectedItemID);
    if (!position)
        return std::nullopt;
    return catalog.items().at(*position);
}

// Returns `path` when the catalog lists it exactly; otherwise the id of the first item that shares
// its itemKey; otherwise `path` unchanged.
QString ViewSelection::canonicalItemURL(const QString &path) const
{
    const ItemCatalog &catalog = m_listing.catalog();
    if (catalog.positionOf(path))
        return path;
    if (const std::optional<qsizetype> position = catalog.firstPositionWithKey(itemKey(path)))
        return catalog.items().at(*position).id();
    return path;
}

// Moves the cursor to the canonical form of `path`. A cursor outside the selection replaces the
// selection with that one item and anchors there; a cursor inside the selection leaves selection
// and anchor alone; no path clears all three.
void ViewSelection::select(const std::optional<QString> &path)
{
    const std::optional<QString> cursor
        = path ? std::optional<QString>(canonicalItemURL(*path)) : std::nullopt;
    assignIfChanged(m_storedSelectedItemID, cursor, &ViewSelection::storedSelectedItemIDChanged);
    if (!cursor) {
        assignIfChanged(m_selectionIDs, {}, &ViewSelection::selectionIDsChanged);
        assignIfChanged(m_anchorItemID, std::optional<QString>(),
                        &ViewSelection::anchorItemIDChanged);
    } else if (!m_selectionIDs.contains(*cursor)) {
        assignIfChanged(m_selectionIDs, {*cursor}, &ViewSelection::selectionIDsChanged);
        assignIfChanged(m_anchorItemID, cursor, &ViewSelection::anchorItemIDChanged);
    }
}

void ViewSelection::selectOnly(const std::optional<QString> &path)
{
    // Unlike select, this takes `path` as given and always resets the selection and the anchor to
    // it.
    if (path)
        assignSelectionAnchorCursor({*path}, path, path);
    else
        assignSelectionAnchorCursor({}, std::nullopt, std::nullopt);
}

void ViewSelection::setSelection(const QSet<QString> &selection)
{
    // A selection of one item needs no visible order (nor the grouping it
    // may take to make one). A selection of everything shown (sharing the
    // set, the comparison takes no time) needs no lookup of each id.
    const bool everything = selection.size() == displayList().size() && selection == displayedIDs();
    if (everything) {
        // Select all places the few ids of the old selection and focus in
        // the visible order through the listing's index, reading no other.
        std::optional<ItemGrouping> scratch;
        const ItemGrouping &grouping = currentGrouping(scratch);
        const ItemGrouping::Places &places = grouping.itemPlaces();
        const ItemCatalog &catalog = m_listing.catalog();
        // resolveEveryVisible gets the number of places and two lookups. An id is found through
        // its catalog position and placeOfListingPosition, where -1 means not visible, and a
        // place's id through displayPositions into the grouping's display list.
        const SelectionFocus focus = SelectionFocus::resolveEveryVisible(
            m_selectionIDs, selection, {m_storedSelectedItemID, m_anchorItemID},
            qsizetype(places.displayPositions.size()),
            [&](const QString &id) -> std::optional<qsizetype> {
                const std::optional<qsizetype> position = catalog.positionOf(id);
                const qint32 place
                    = position ? places.placeOfListingPosition[std::size_t(*position)] : -1;
                return place < 0 ? std::nullopt : std::optional<qsizetype>(place);
            },
            [&](qsizetype place) -> const QString & {
                return grouping.display.at(places.displayPositions[std::size_t(place)]).id();
            });
        assignSelectionAnchorCursor(selection, focus.anchor, focus.cursor);
        return;
    }
    const SelectionFocus focus = SelectionFocus::resolve(
        m_selectionIDs, selection, {m_storedSelectedItemID, m_anchorItemID},
        selection.size() <= 1 ? QStringList() : visibleIDs());
    assignSelectionAnchorCursor(selection, focus.anchor, focus.cursor);
}

void ViewSelection::applyFocusAfterReload(const QSet<QString> &selection,
                                          const QStringList &visibleOrder)
{
    // An unchanged selection keeps its cursor and anchor as they were; the caller supplies the
    // visible order.
    if (selection == m_selectionIDs)
        return;
    const SelectionFocus focus = SelectionFocus::resolve(
        m_selectionIDs, selection, {m_storedSelectedItemID, m_anchorItemID}, visibleOrder);
    assignSelectionAnchorCursor(selection, focus.anchor, focus.cursor);
}

bool ViewSelection::extendSelection(int step)
{
    const std::optional<SelectionRange::Outcome> outcome
        = SelectionRange::extend(visibleIDs(), m_storedSelectedItemID, m_anchorItemID, step);
    // No outcome (nothing visible, or a step past either end) leaves selection, anchor and cursor
    // untouched.
    if (!outcome)
        return false;
    assignSelectionAnchorCursor(outcome->selection, outcome->anchor, outcome->cursor);
    return true;
}

bool ViewSelection::wrapCursorAtEdge(int step)
{
    // Every plain arrow key asks this: it looks at the ends of the grouping
    // and walks it only to find the cursor, copying nothing.
    std::optional<ItemGrouping> scratch;
    const ItemGrouping &grouping = currentGrouping(scratch);
    const FileItem *first = grouping.first();
    const FileItem *last = grouping.last();
    // With no items, a single item (first and last are the same) or no cursor, there is no edge to
    // wrap across.
    if (!first || first == last || !m_storedSelectedItemID)
        return false;
    const QString &cursor = *m_storedSelectedItemID;
    // Only the end the step leaves through counts: a step of 1 or more at the last item, or a
    // negative step at the first.
    const bool atLast = last->id() == cursor && step >= 1;
    const bool atFirst = first->id() == cursor && step < 0;
    if ((!atLast && !atFirst) || !grouping.contains(cursor))
        return false;
    // Jumps to the opposite end; for example, Down on the last row selects the first row alone.
    selectOnly(atLast ? first->id() : last->id());
    return true;
}

void ViewSelection::selectNextVisible()
{
    moveCursorWrapping(+1);
}

void ViewSelection::selectPreviousVisible()
{
    moveCursorWrapping(-1);
}

void ViewSelection::moveCursorWrapping(int step)
{
    const QStringList visible = visibleIDs();
    std::optional<qsizetype> current;
    if (m_storedSelectedItemID) {
        // A cursor that is not visible counts as none, so the step lands on the first item
        // (forward) or the last (backward).
        if (const qsizetype index = visible.indexOf(*m_storedSelectedItemID); index >= 0)
            current = index;
    }
    // With five visible items and the cursor at index 4, a step of +1 wraps to index 0.
    if (const std::optional<qsizetype> next = wrappedIndex(current, step, visible.size()))
        selectOnly(visible.at(*next));
}

void ViewSelection::clearMarks()
{
    setMarks({});
}

void ViewSelection::setMarks(const QSet<QString> &marks)
{
    assignIfChanged(m_markedItemIDs, marks, &ViewSelection::markedItemIDsChanged);
}

void ViewSelection::toggleMark(const QString &id)
{
    // QSet::remove reports whether it removed the id, so one lookup decides between unmarking and
    // marking; the signal fires every time.
    if (!m_markedItemIDs.remove(id))
        m_markedItemIDs.insert(id);
    Q_EMIT markedItemIDsChanged(m_markedItemIDs);
}

void ViewSelection::toggleMarksForSelection()
{
    if (m_selectionIDs.isEmpty())
        return;
    // When every selected id is already marked, the selection is unmarked; otherwise all of it is
    // marked, so a partly marked selection ends up fully marked.
    if (m_markedItemIDs.isEmpty())
        m_markedItemIDs = m_selectionIDs;  // shares the set: marking all stays cheap
    else if (m_markedItemIDs.contains(m_selectionIDs))
        m_markedItemIDs.subtract(m_selectionIDs);
    else
        m_markedItemIDs.unite(m_selectionIDs);
    Q_EMIT markedItemIDsChanged(m_markedItemIDs);
}

void ViewSelection::markForContextAction(const QSet<QString> &targets)
{
    if (targets.isEmpty())
        return;
    if (targets.size() == 1) {
        // A single marked target acts with all the marks; an unmarked one alone.
        if (!m_markedItemIDs.contains(*targets.cbegin()))
            setMarks(targets);
        return;
    }
    // Several targets replace the marks outright.
    setMarks(targets);
}

QList<FileItem> ViewSelection::markedItems() const
{
    QList<FileItem> marked;
    if (m_markedItemIDs.isEmpty())
        return marked;
    // In the order on screen, groups included (the order the cursor and the
    // preview step through): a Linux folder lists its entries in the order
    // of its hash table, and the sort order is not what a grouped table
    // shows, so batch-rename numbers and copied paths would otherwise follow
    // no order the user can see.
    std::optional<ItemGrouping> scratch;
    const ItemGrouping &grouping = currentGrouping(scratch);
    QSet<QString> shown;
    for (const FileGroup::Section &section : grouping.sections) {
        for (const qsizetype position : section.members) {
            const FileItem &item = grouping.display.at(position);
            if (m_markedItemIDs.contains(item.id())) {
                marked.append(item);
                shown.insert(item.id());
            }
        }
    }
    // When every mark was found on screen, the pass over the catalog for hidden marks is skipped.
    if (marked.size() == m_markedItemIDs.size())
        return marked;
    // Marked items the filter hides follow, in the listing's order.
    for (const FileItem &item : m_listing.catalog().items()) {
        if (m_markedItemIDs.contains(item.id()) && !shown.contains(item.id()))
            marked.append(item);
    }
    return marked;
}

void ViewSelection::assignSelectionAnchorCursor(const QSet<QString> &selection,
                                                const std::optional<QString> &anchor,
                                                const std::optional<QString> &cursor)
{
    // Selection, then anchor, then cursor: each signals only if it changed, so by the time a
    // cursor signal arrives the new selection and anchor are already stored.
    assignIfChanged(m_selectionIDs, selection, &ViewSelection::selectionIDsChanged);
    assignIfChanged(m_anchorItemID, anchor, &ViewSelection::anchorItemIDChanged);
    assignIfChanged(m_storedSelectedItemID, cursor, &ViewSelection::storedSelectedItemIDChanged);
}
