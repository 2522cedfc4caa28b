#pragma once

#include <QScrollArea>

#include <functional>

class QLabel;
class QVBoxLayout;

// A scrolling column of row widgets that the user reorders by dragging a
// row by its handle. The owner keeps the rows in step with its list through
// setRowCount: rows are kept by position and only added or removed at the
// end, so a row the user is typing in is never rebuilt under the cursor.
// With no rows the list shows its empty text.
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

    // The gap (0 ... rowCount) a drop at `y` in the list's content falls
    // into: before the first row whose middle lies below it.
    int gapAt(int y) const;

Q_SIGNALS:
    // A row was dropped into a gap of the list as it was before the move.
    void moveRequested(int from, int gap);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool handleDrag(QLabel &handle, QEvent *event);

    QWidget *m_content;
    QVBoxLayout *m_rows;
    QLabel *m_empty;
    QWidget *m_dropLine;
    QPoint m_pressAt;
    int m_pressedRow = -1;
};
