#pragma once

#include "views/popovers/FilteredListSheet.h"

class AppState;
class BookmarkListView;
class BookmarkPopoverModel;
class BookmarkStore;

// The bookmark sheet: filter the bookmarked folders as you type, move with
// Up and Down, reorder with Alt+Up/Down or by dragging, open one in a new
// tab with Return, remove one with Ctrl+D, leave with Escape (which first
// clears the filter). The sheet is 420 pixels wide and grows with the
// number of bookmarks up to twelve rows. The window shell shows it while
// BookmarkStore::showPopover() is true; it closes itself by clearing that
// flag. GUI thread.
class BookmarkPopoverView final : public FilteredListSheet {
    Q_OBJECT
public:
    static constexpr int fixedWidth = 420;

    // The store, the state and the language must outlive the view.
    BookmarkPopoverView(BookmarkStore &store, AppState &appState, LanguageEnvironment &language,
                        QWidget *parent = nullptr);

    BookmarkPopoverModel &model() const { return *m_model; }
    BookmarkListView *list() const { return m_list; }

protected:
    bool appear() override;
    FieldKeys fieldKeys();

private:
    void relabel();
    void updateContent();

    BookmarkStore &m_store;
    BookmarkListView *m_list;
    BookmarkPopoverModel *m_model;  // the list's
};
