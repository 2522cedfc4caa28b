#pragma once

#include "model/files/SortKey.h"
#include "model/keys/KeyCommand.h"
#include "views/browser/ColumnLayout.h"
#include "views/browser/ShapedTextCache.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QTableView>

#include <functional>

class AppSettingsStore;
class EmptyStateWidget;
class FileTableModel;
class LanguageEnvironment;
class Navigator;
class TableScrollAnchor;
class TagStore;
class ViewOptionsStore;

// The middle of the browser pane: the current folder's items as a table of
// four columns (name, date modified, size, kind), in groups with header rows
// when the view options group the list.
//
// The table's selection is the navigator's, kept in step both ways; the
// navigator owns the cursor, and the table scrolls to follow it on the next
// turn. A double click opens the cursor item (a folder is entered, a file
// opened as Return would). A folder that cannot be listed shows a panel
// saying why instead of rows. The user's column arrangement is kept per
// folder in the folder settings. The table takes the keyboard focus when it
// comes on screen, when the filter field, the view options or the preview
// give it back, and when the grouping changes.
//
// Keys are the pane's: the table itself only moves its cursor with the
// arrows and does no type-ahead search. GUI thread only; everything handed in
// must outlive the view.
class FileTableView final : public QTableView {
    Q_OBJECT
public:
    using CommandHandler = std::function<void(const KeyCommand &)>;

    FileTableView(Navigator &navigator, AppSettingsStore &appSettings, TagStore &tags,
                  ViewOptionsStore *viewOptions, LanguageEnvironment &language,
                  QWidget *parent = nullptr);
    ~FileTableView() override;

    Navigator &navigator() const { return m_navigator; }
    FileTableModel &fileModel() const { return *m_model; }

    // The pane's view-options popover and preview are open: the table leaves
    // the focus to them, and takes it back when they close.
    void setViewOptionsOpen(bool open);
    bool isViewOptionsOpen() const { return m_isViewOptionsOpen; }
    void setPreviewOpen(bool open);
    bool isPreviewOpen() const { return m_isPreviewOpen; }

    // How the table's context menu runs a command: through the pane's dispatcher.
    void setOnContextMenuCommand(CommandHandler handler);
    const CommandHandler &onContextMenuCommand() const { return m_onContextMenuCommand; }

    // The columns as the user arranged them. A change, by the user or by a
    // folder's stored layout coming back, is stored for the current folder
    // when its bytes differ from the folder's.
    const ColumnLayout &columnCustomization() const { return m_columnCustomization; }
    // Arranges the columns as the user would; minimum widths apply and the
    // name column stays shown.
    void setColumnCustomization(const ColumnLayout &layout);
    // Shows or hides a column, as the header's menu does; "name" stays.
    void setColumnVisible(const QString &columnId, bool visible);

    // The table's scroll anchor once it has resolved; null until then.
    QWidget *scrollAnchor() const { return m_scrollAnchor; }
    // The panel shown for a folder that cannot be listed.
    EmptyStateWidget *loadErrorView() const { return m_loadErrorView; }

    // The double click's action: the cursor item, entered or opened.
    void primaryAction();

    // The items a right click at `position` (viewport coordinates) is for:
    // the selection when the clicked row is selected, else the clicked row;
    // none below the rows or on a group header.
    QSet<QString> contextItemsAt(const QPoint &position) const;
    // The items a context menu open now acts on: their rows are outlined in
    // the accent colour until it is set to none.
    void setMenuTargets(const QSet<QString> &items);
    const QSet<QString> &menuTargets() const { return m_menuTargets; }

Q_SIGNALS:
    // A right click asks for the table's context menu for `items` (see
    // contextItemsAt) at `globalPosition`.
    void contextMenuRequested(const QSet<QString> &items, const QPoint &globalPosition);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void keyboardSearch(const QString &search) override;
    void focusInEvent(QFocusEvent *event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setUpHeader();
    // The item row nearest `row`, looking first in the direction `step`.
    QModelIndex itemIndexNear(int row, int step, int column) const;
    void applyGroupSpans(const QList<int> &headerRows);
    // The row of an item: the current row when it shows the item, else the
    // model's.
    std::optional<int> rowOf(const QString &id) const;
    void syncSelectionFromNavigator();
    void syncCursorFromNavigator();
    void onTableSelectionChanged(const QItemSelection &selected, const QItemSelection &deselected);
    // The ids of the item rows in `ranges`.
    void forEachItemId(const QItemSelection &ranges,
                       const std::function<void(const QString &)> &apply) const;
    QSet<QString> idsOf(const QItemSelection &ranges) const;
    // Whether the table's selection holds every item row.
    bool selectsEveryItem() const;
    // Scrolls the cursor row into view on the next turn, or once the table
    // is on screen and the row is listed.
    void followCursor();
    void focusOnNextTurn();
    void onViewOptionsChanged();
    void updateLoadErrorView();
    void placeLoadErrorView();

    void restoreColumnLayout();
    void assignColumnCustomization(const ColumnLayout &layout);
    void saveColumnLayout();
    void applyColumnLayout(const ColumnLayout &layout);
    ColumnLayout layoutFromHeader() const;
    static int nameLogical();
    // Sizes the shown columns to the table's width: each other column at its
    // width (narrower, down to its minimum, when the table is too narrow for
    // the name column), the name column at the width the user gave it, or,
    // at its ideal width, what is left.
    void fitColumns();
    void showHeaderMenu(const QPoint &position);

    Navigator &m_navigator;
    ViewOptionsStore *m_viewOptions;
    LanguageEnvironment &m_language;
    FileTableModel *m_model;
    // The cells' text, laid out once for both delegates.
    ShapedTextCache m_texts;
    TableScrollAnchor *m_anchor;
    QPointer<QWidget> m_scrollAnchor;
    bool m_followPending = false;
    EmptyStateWidget *m_loadErrorView;
    QSet<QString> m_menuTargets;

    bool m_isViewOptionsOpen = false;
    bool m_isPreviewOpen = false;
    CommandHandler m_onContextMenuCommand;
    GroupKey m_groupKey = GroupKey::none;

    ColumnLayout m_columnCustomization;
    // Set while the program moves or resizes sections: those changes are not
    // the user's.
    bool m_applyingLayout = false;
    // A mouse gesture on the header is under way; its result is the user's
    // layout on the turn after the button is released, when the dragged
    // widths are stored.
    bool m_headerGesture = false;
    // The sections the user resized during that gesture, by logical index.
    QHash<int, int> m_draggedWidths;

    // Set while the navigator's selection is copied into the table.
    bool m_syncingSelection = false;
    // The selection the table shows, as the navigator last had it.
    QSet<QString> m_shownSelection;
};
