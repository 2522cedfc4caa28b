#pragma once

#include "model/settings/ViewOptions.h"
#include "views/common/KeyHintBarView.h"
#include "views/popovers/FieldKeyFilter.h"

#include <QFrame>
#include <QList>

#include <functional>
#include <optional>

class LanguageEnvironment;
class PopoverTitleBarView;
class QLabel;
class ViewOptionsRowView;
class ViewOptionsStore;

// The small panel under the toolbar's view-options button where the grouping,
// the sort key, the sort direction and the thumbnail panel are chosen: eleven
// rows in four sections, one keyboard cursor over all of them. Return, Space
// or a click applies a row and keeps the popover open; Escape asks the owner
// to close it, and so does any way the popover hides (a click elsewhere).
//
// The grouping and sort rows change the store, which every file list
// follows; the thumbnail row only calls `onToggleThumbnailPanel`. The
// thumbnail row's check mark shows the visibility the owner passed in, and
// each later one it reports through setThumbnailPanelVisible while the
// popover is open. A Qt::Popup: it has the keyboard while open.
class ViewOptionsPopover final : public QFrame {
    Q_OBJECT
public:
    ViewOptionsPopover(ViewOptionsStore &store, LanguageEnvironment &language,
                       std::function<void()> onClose, bool isThumbnailPanelVisible,
                       std::function<void()> onToggleThumbnailPanel, QWidget *parent = nullptr);

    // The localisation key of a row's label.
    static QString labelKey(const ViewOptionsRow &row);

    // The thumbnail panel was shown or hidden.
    void setThumbnailPanelVisible(bool visible);

    // Opens below `anchor`, its left edge at the anchor's, kept inside the
    // anchor's window (and on screen).
    void showUnder(QWidget *anchor);

    // Drops the callbacks: the owner is going away.
    void forgetOwner();

    // Index into ViewOptionsRow::allRows() of the row under the cursor.
    int cursor() const { return m_cursor; }
    std::optional<ViewOptionsRow> cursorRow() const;
    void applyCursorRow();
    void clickRow(const ViewOptionsRow &row);

    ViewOptionsRowView *rowView(qsizetype index) const;
    QList<QLabel *> sectionTitles() const { return m_sectionTitles; }
    PopoverTitleBarView *titleBar() const { return m_titleBar; }
    KeyHintBarView *hintBar() const { return m_hintBar; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    // The keys the popover takes, each with its hint in the bottom row.
    FieldKeys keys();
    void build();
    void relabel();
    void refreshRows();
    void moveCursor(int step);
    void apply(const ViewOptionsRow &row);

    ViewOptionsStore &m_store;
    LanguageEnvironment &m_language;
    std::function<void()> m_onClose;
    bool m_isThumbnailPanelVisible;
    std::function<void()> m_onToggleThumbnailPanel;
    int m_cursor = 0;
    FieldKeys m_keys;

    PopoverTitleBarView *m_titleBar = nullptr;
    KeyHintBarView *m_hintBar = nullptr;
    QList<ViewOptionsRowView *> m_rows;
    QList<QLabel *> m_sectionTitles;
};
