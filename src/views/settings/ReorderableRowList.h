#pragma once

#include "views/settings/RowSelection.h"

#include <QList>
#include <QScrollArea>

#include <functional>

class QAction;
class QLabel;
class QMouseEvent;
class QVBoxLayout;

// A scrolling column of row widgets that the user reorders by dragging a
// row by its handle. The owner keeps the rows in step with its list through
// setRowCount: rows are kept by position and only added or removed at the
// end, so a row the user is typing in is never rebuilt under the cursor.
// With no rows the list shows its empty text.
//
// Up and Down in a row's control (a field, a button) take the keyboard to
// the control of the same object name in the row above or below, scrolled
// into view: the owner names the controls of its rows. An arrow from a
// control never scrolls the list by itself, which would leave the keyboard
// in a control out of sight.
//
// A list that carries a delete action also lets the user select a set of
// rows: a click on a row's handle selects it, Ctrl+click and Shift+click
// add to the selection, and Shift+Up/Down extend it, from a row's control
// too (starting at the control's row; the list then takes the keyboard);
// Delete, or the action in the list's context menu, asks for the selected
// rows' removal. Without that action, Shift+Up/Down in a control leave the
// keyboard where it is. The selection is of the owner's elements, not of
// places: when the owner's list changes, the owner says where its elements
// went (followRows) or that it cannot tell (clearSelection), so a selection
// never slides onto elements the user did not pick.
class ReorderableRowList final : public QScrollArea {
    Q_OBJECT
public:
    explicit ReorderableRowList(QWidget *parent = nullptr);

    int rowCount() const;
    QWidget *row(int position) const;
    // Removes rows past `count` and adds rows made by `make(position)`.
    void setRowCount(int count, const std::function<QWidget *(int position)> &make);
    void setEmptyText(const QString &text);
    // Scrolls the row at `position` into view, where it stands once the list
    // has laid out the rows just added.
    void revealRow(int position);

    // Lets the user select rows and delete them: the returned action (the
    // Delete key while the list has the keyboard, also in its context menu)
    // asks through deleteRequested. The owner titles it.
    QAction *addDeleteAction();
    QList<int> selectedRows() const;
    // The owner's list changed by an edit whose moves it knows:
    // `positionAfter` gives the position each row's element stands at now
    // (-1: removed). Called before setRowCount shows the new length.
    void followRows(const QList<qsizetype> &positionAfter);
    // The owner's list was replaced in a way it cannot map onto the rows.
    void clearSelection();

    // The gap (0 ... rowCount) a drop at `y` in the list's content falls
    // into: before the first row whose middle lies below it.
    int gapAt(int y) const;

Q_SIGNALS:
    // A row was dropped into a gap of the list as it was before the move.
    // The selection stays as it is until the owner says where the rows went.
    void moveRequested(int from, int gap);
    // The delete action asks for the removal of these rows, in ascending
    // order; it has already cleared the selection.
    void deleteRequested(const QList<int> &positions);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // The row `widget` belongs to (the row's frame, its handle or a widget
    // in it); -1 for any other widget.
    int rowOf(const QWidget *widget) const;
    // A press on a row: whether it was taken as a selection click.
    bool pressRow(int position, const QWidget &pressed, const QMouseEvent &press);
    bool handleDrag(QLabel &handle, QEvent *event);
    void showSelection();
    // An arrow that moves the selection's end (Shift: extends it); the list
    // takes the keyboard and shows that end.
    void stepSelection(int by, bool extend);
    // Up or Down in `control` of the row at `position`: the keyboard goes
    // to the control of the same name in the row `by` away, and stays at
    // the first and last rows; the row that has it is scrolled into view.
    void moveKeyboard(QWidget &control, int position, int by);

    QWidget *m_content;
    QVBoxLayout *m_rows;
    QLabel *m_empty;
    QWidget *m_dropLine;
    QPoint m_pressAt;
    int m_pressedRow = -1;
    // Null until the owner asks for one: the list then selects rows.
    QAction *m_delete = nullptr;
    RowSelection m_selection;
};
