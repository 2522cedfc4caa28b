#pragma once

#include "views/popovers/PopoverRow.h"

#include <QAbstractListModel>

#include <functional>
#include <optional>

// The rows of a popover's list, built on demand from the owner's own list,
// so a list of 30,000 palette items costs nothing until rows are painted.
// The highlighted row is the owner's selection (an index), painted by the
// delegate; the view's own selection model is not used. GUI thread.
class PopoverRowModel final : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        RowRole = Qt::UserRole + 1,  // the whole PopoverRow, for painting
        SelectedRole,  // bool
    };

    using RowAt = std::function<PopoverRow(qsizetype row)>;

    explicit PopoverRowModel(QObject *parent = nullptr);

    // Replaces every row: `count` rows, row i built by `rowAt(i)` when asked.
    void reset(qsizetype count, RowAt rowAt);
    // The rows, not counting the room below them.
    qsizetype count() const { return m_count; }
    // Room below the last row that scrolls with the rows: one more model row,
    // `height` pixels high (its size hint), that shows nothing and takes
    // nothing (no item flags). 0: none.
    void setSpaceBelow(int height);
    int spaceBelow() const { return m_spaceBelow; }
    PopoverRow rowAt(qsizetype row) const { return m_rowAt(row); }

    // The highlighted row; none, or an index outside the rows, highlights none.
    void setSelectedRow(std::optional<qsizetype> row);
    std::optional<qsizetype> selectedRow() const { return m_selectedRow; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    qsizetype m_count = 0;
    int m_spaceBelow = 0;
    RowAt m_rowAt;
    std::optional<qsizetype> m_selectedRow;
};
