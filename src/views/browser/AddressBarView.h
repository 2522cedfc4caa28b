#pragma once

#include "views/browser/BreadcrumbSegment.h"
#include "views/popovers/FieldKeyFilter.h"

#include <QWidget>

class AppState;
class BookmarkStore;
class LanguageEnvironment;
class Navigator;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QScrollArea;
class QStackedWidget;
class QToolButton;

// The strip along the bottom of the pane. In browse mode: the current folder
// as breadcrumbs (each ancestor a button; every segment has a small menu),
// the number of marked items while there are any, and the number of items.
// In search mode (the navigator's isSearchActive): the filter field, bound
// both ways to the navigator's filterQuery, and "shown / loaded". While the
// field has the keyboard, the arrows move the cursor, Space marks, Return
// opens and Escape empties the filter, then leaves search mode.
//
// Everything shown is derived from the navigator as it changes; the bar
// keeps no state of its own. GUI thread; what is handed in outlives it.
class AddressBarView final : public QWidget {
    Q_OBJECT
public:
    AddressBarView(Navigator &navigator, AppState &appState, BookmarkStore &bookmarks,
                   LanguageEnvironment &language, QWidget *parent = nullptr);

    bool isSearchMode() const;
    // Gives the filter field the keyboard on the next turn, once it is on
    // screen, while search mode is still on.
    void focusFilter();
    QLineEdit *filterField() const { return m_filter; }
    QScrollArea *breadcrumbStrip() const { return m_strip; }
    // The segments shown now and the widget of each: a button for every
    // segment but the last, a label for the last.
    const QList<BreadcrumbSegment> &segments() const { return m_segments; }
    QWidget *segmentWidget(qsizetype index) const;
    // The texts of the strip's items in order, separators included.
    QStringList stripTexts() const;
    // The marked count (hidden while nothing is marked), the item count, and
    // search mode's shown count.
    QLabel *markedCount() const { return m_markedCount; }
    QLabel *itemCount() const { return m_itemCount; }
    QLabel *shownCount() const { return m_shownCount; }

    // The menu of a segment: new tab, copy path, add bookmark. The caller
    // owns it.
    QMenu *segmentMenu(const BreadcrumbSegment &segment, QWidget *parent);

    // "shown / loaded" while searching, in the locale's digits.
    static QString shownOfLoadedText(qint64 shown, qint64 loaded);

protected:
    void changeEvent(QEvent *event) override;

private:
    QWidget *makeBrowseRow();
    QWidget *makeSearchRow();
    void rebuildBreadcrumbs();
    void scrollStripToEnd();
    void restyle();
    void updateMode();
    void updateCounts();
    void openSegment(const BreadcrumbSegment &segment);
    FieldKeys filterKeys();

    Navigator &m_navigator;
    AppState &m_appState;
    BookmarkStore &m_bookmarks;
    LanguageEnvironment &m_language;

    QStackedWidget *m_modes;
    QWidget *m_browseRow = nullptr;
    QWidget *m_searchRow = nullptr;
    QLabel *m_folderSymbol = nullptr;
    QLabel *m_searchSymbol = nullptr;
    QScrollArea *m_strip = nullptr;
    QWidget *m_stripRow = nullptr;
    QList<BreadcrumbSegment> m_segments;
    QList<QWidget *> m_segmentWidgets;
    QLabel *m_markedCount = nullptr;
    QLabel *m_itemCount = nullptr;
    QLineEdit *m_filter = nullptr;
    QLabel *m_shownCount = nullptr;
};
