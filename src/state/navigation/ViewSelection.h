#pragma once

#include "model/files/FileGroup.h"
#include "model/files/FileItem.h"
#include "model/files/SortKey.h"
#include "state/navigation/DisplayList.h"
#include "state/navigation/ItemGrouping.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <tuple>
#include <type_traits>

class AppSettingsStore;
class NavigatorListing;
class TagStore;

// What a folder view shows of its listing and what the user picked in it:
// the display list (the items the filter matches, sorted), its groupings,
// the selection with its cursor and anchor, and the marks. Lives on the GUI
// thread, owned by the navigator, which says which filter, sort and grouping
// are in force.
//
// Every property has a getter and a `...Changed` signal. Assigning a whole
// value emits only when it differs from the old one; toggleMark and
// toggleMarksForSelection emit whenever they edit. Where one operation
// changes the selection, anchor and cursor together they change (and signal)
// in that order; select() moves the cursor first.
class ViewSelection : public QObject {
    Q_OBJECT

public:
    // Each item's tag for grouping by tag: `lookup` answers for one item id
    // (none when untagged; an empty function tags nothing). `generation`,
    // when given, names the state of the tags `lookup` answers from and must
    // move whenever an answer may change: the view then keeps the tag-grouped
    // order until the generation, the palette or the display list changes,
    // instead of asking for the tag of every item on each cursor step.
    // Without a generation each call asks afresh.
    struct TagLookup {
        FileGroup::TagLookup lookup;
        std::optional<quint64> generation;

        TagLookup() = default;
        template<typename Function>
        requires std::is_constructible_v<FileGroup::TagLookup, Function>
        TagLookup(Function function, std::optional<quint64> tagsGeneration = std::nullopt)
            : lookup(std::move(function))
            , generation(tagsGeneration)
        { }
    };
    // Where grouping by tag reads the tags and the palette's tag ids, in
    // palette order, each time it needs them; empty functions: no tags and
    // an empty palette.
    struct TagContext {
        std::function<TagLookup()> tags;
        std::function<QStringList()> paletteTagIDs;
    };
    // The tags of `tags` (which must outlive the lookup) with its generation.
    static TagLookup tagLookupOf(const TagStore &tags);
    // The tags of `tags` and the palette of `settings`; both must outlive
    // the context.
    static TagContext tagContextOf(const TagStore &tags, const AppSettingsStore &settings);

    // What the display list is made for (the listing's generation, the
    // filter and the sort) and the grouping in force, asked whenever needed.
    using DisplayKeySource = std::function<DisplayKey()>;
    using GroupKeySource = std::function<GroupKey()>;
    // `listing` must outlive the view.
    ViewSelection(const NavigatorListing &listing, DisplayKeySource displayKey,
                  GroupKeySource groupKey, QObject *parent = nullptr);

    void setTagContext(TagContext context);

    // --- Display list ---------------------------------------------------------

    // The items that match the filter, sorted by the sort key and direction in
    // force; computed once per change of the listing, filter or sort settings.
    QList<FileItem> displayItems() const;
    // The same list as positions into the listing, not copied.
    const DisplayList &displayList() const;
    // The ids of the display list as one set, made once per display list (the
    // listing's own set when nothing is filtered out): a selection of every
    // item shares it.
    const QSet<QString> &displayedIDs() const;
    // The display list in the order of the groups in force (ungrouped
    // without a view-options store).
    QList<FileItem> visibleItems() const;
    // The display list in the groups in force, as the file table shows it;
    // one group holding every item (id and title empty) when the list is not
    // grouped, none when nothing is displayed. The grouping is kept until
    // the display list, the group key or, grouped by tag, the palette or the
    // lookup's generation changes, and the cursor and selection operations
    // walk the same grouping: showing a new grouping groups once, and the
    // next cursor step does not group again. A tag lookup without a
    // generation is grouped afresh on every call (see TagLookup).
    QList<FileGroup> visibleGroups() const;
    // The same groups as positions into the display list, not copied.
    struct GroupedDisplay {
        DisplayList display;
        QList<FileGroup::Section> sections;
    };
    GroupedDisplay visibleSections() const;
    // The ids of visibleItems() with no tags and an empty palette.
    QStringList untaggedVisibleIDs() const;
    // Takes the display list and grouping a listing made on the worker for
    // the listing now shown, and returns what they replace, to be freed.
    std::tuple<DisplayList, std::optional<ItemGrouping>, std::optional<ItemGrouping>>
    adoptDisplay(std::optional<std::pair<DisplayKey, DisplayList>> display,
                 std::optional<ItemGrouping> grouping);

    // --- Selection, cursor and marks ----------------------------------------

    const QSet<QString> &selectionIDs() const { return m_selectionIDs; }
    const std::optional<QString> &anchorItemID() const { return m_anchorItemID; }
    // The cursor: the item the keyboard acts on.
    const std::optional<QString> &storedSelectedItemID() const { return m_storedSelectedItemID; }
    // The targets of the multi-item file operations.
    const QSet<QString> &markedItemIDs() const { return m_markedItemIDs; }
    // The listed item under the cursor.
    std::optional<FileItem> cursorItem() const;

    // The id of the loaded item `path` denotes: the item with exactly that id,
    // else the first whose NFC path is equal, else `path` itself.
    QString canonicalItemURL(const QString &path) const;
    // Puts the cursor on an item; outside the selection the selection and
    // anchor collapse to it, inside a multiple selection only the cursor
    // moves. None clears cursor, selection and anchor.
    void select(const std::optional<QString> &path);
    // Exactly this item selected, with cursor and anchor on it (no lookup).
    void selectOnly(const std::optional<QString> &path);
    // A selection made in the file table.
    void setSelection(const QSet<QString> &selection);
    // The re-focus after a reload or a path change: nothing happens when the
    // selection is unchanged; otherwise the cursor and anchor are resolved
    // again over `visibleOrder`.
    void applyFocusAfterReload(const QSet<QString> &selection, const QStringList &visibleOrder);
    // Shift+Down (+1) and Shift+Up (-1). False, changing nothing, at the ends.
    bool extendSelection(int step);
    // Down on the last visible item goes to the first, Up on the first to the
    // last; false (and nothing changed) anywhere else.
    bool wrapCursorAtEdge(int step);
    // The cursor to the next or previous visible item, wrapping at the ends.
    void selectNextVisible();
    void selectPreviousVisible();

    void clearMarks();
    void setMarks(const QSet<QString> &marks);
    void toggleMark(const QString &id);
    // Unmarks the selection when all of it is marked, else marks all of it.
    void toggleMarksForSelection();
    // Before a context-menu command: one target already marked keeps every
    // mark; one unmarked target becomes the only mark; several targets become
    // exactly the marks.
    void markForContextAction(const QSet<QString> &targets);
    // The marked loaded items in the order on screen (the display list in
    // the groups in force, as visibleItems()), then those the filter hides,
    // in listing order.
    QList<FileItem> markedItems() const;

Q_SIGNALS:
    void selectionIDsChanged(const QSet<QString> &selection);
    void anchorItemIDChanged(const std::optional<QString> &anchor);
    void storedSelectedItemIDChanged(const std::optional<QString> &cursor);
    void markedItemIDsChanged(const QSet<QString> &marks);

private:
    TagLookup tagLookup() const;
    QStringList paletteTagIDs() const;
    QStringList visibleIDs() const;
    // The grouping without tags (grouped by tag, every item is untagged).
    const ItemGrouping &plainGrouping(GroupKey group) const;
    // The grouping by tag of a lookup with a generation.
    const ItemGrouping &tagGrouping(const TagLookup &tagOf, const QStringList &paletteTagIDs) const;
    // The grouping of the tag context for the current group key; fresh (in
    // `scratch`) when it cannot be kept.
    const ItemGrouping &currentGrouping(std::optional<ItemGrouping> &scratch) const;
    void moveCursorWrapping(int step);

    template<typename T, typename Signal>
    bool assignIfChanged(T &field, const T &value, Signal changed);
    void assignSelectionAnchorCursor(const QSet<QString> &selection,
                                     const std::optional<QString> &anchor,
                                     const std::optional<QString> &cursor);

    const NavigatorListing &m_listing;
    DisplayKeySource m_displayKey;
    GroupKeySource m_groupKey;
    TagContext m_tagContext;

    QSet<QString> m_selectionIDs;
    std::optional<QString> m_anchorItemID;
    std::optional<QString> m_storedSelectedItemID;
    QSet<QString> m_markedItemIDs;

    mutable DisplayList m_displayCache;
    mutable std::optional<DisplayKey> m_displayCacheKey;
    // displayedIDs() of a filtered display list, and the key it was made for.
    mutable QSet<QString> m_displayedIDs;
    mutable std::optional<DisplayKey> m_displayedIDsKey;
    // The display list grouped without tags, and grouped by tag for a lookup
    // with a generation.
    mutable std::optional<ItemGrouping> m_plainGrouping;
    mutable std::optional<ItemGrouping> m_tagGrouping;
};
