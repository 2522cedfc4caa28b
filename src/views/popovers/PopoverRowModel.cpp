/*
 * Serves popover rows on demand through the owner's RowAt callback, plus one blank row at the end
 * when room below the rows is asked for. Changing the rows or the room resets the whole model,
 * while moving the highlight signals only the rows whose SelectedRole changed.
 */
#include "views/popovers/PopoverRowModel.h"

#include <QSize>

PopoverRowModel::PopoverRowModel(QObject *parent)
    : QAbstractListModel(parent)
    , m_rowAt([](qsizetype) { return PopoverRow(); })
{ }

void PopoverRowModel::reset(qsizetype count, RowAt rowAt)
{
    // Both the count and every row may change, so the whole model is reset rather than rows being
    // inserted or removed.
    beginResetModel();
    m_count = count;
    m_rowAt = std::move(rowAt);
    endResetModel();
}

void PopoverRowModel::setSpaceBelow(int height)
{
    // An unchanged height skips the reset.
    if (height == m_spaceBelow)
        return;
    beginResetModel();
    m_spaceBelow = height;
    endResetModel();
}

void PopoverRowModel::setSelectedRow(std::optional<qsizetype> row)
{
    if (row == m_selectedRow)
        return;
    const std::optional<qsizetype> old = std::exchange(m_selectedRow, row);
    // Signals only the old and new rows that lie inside the rows: moving from 3 to 5 updates rows
    // 3 and 5, and moving from none to 2 updates row 2 alone.
    for (const std::optional<qsizetype> changed : {old, row}) {
        if (changed && *changed >= 0 && *changed < m_count) {
            const QModelIndex at = index(int(*changed));
            Q_EMIT dataChanged(at, at, {SelectedRole});
        }
    }
}

int PopoverRowModel::rowCount(const QModelIndex &parent) const
{
    // Example: 10 rows with a 48-pixel room report 11; with no room, 10.
    return parent.isValid() ? 0 : int(m_count) + (m_spaceBelow > 0 ? 1 : 0);
}

QVariant PopoverRowModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    // The room row answers only its size hint, so the delegate paints nothing there.
    if (index.row() >= m_count)
        return role == Qt::SizeHintRole ? QVariant(QSize(0, m_spaceBelow)) : QVariant();
    switch (role) {
    case RowRole:
        return QVariant::fromValue(m_rowAt(index.row()));
    case SelectedRole:
        return m_selectedRow == index.row();
    case Qt::DisplayRole:
        return m_rowAt(index.row()).title;
    case Qt::ToolTipRole: {
        QString tip = m_rowAt(index.row()).toolTip;
        // An empty tip returns an invalid variant, so no tooltip appears.
        return tip.isEmpty() ? QVariant() : QVariant(tip);
    }
    default:
        return {};
    }
}

Qt::ItemFlags PopoverRowModel::flags(const QModelIndex &index) const
{
    // The room row has no flags, so it cannot be selected, enabled or hovered as an item.
    return index.isValid() && index.row() >= m_count ? Qt::NoItemFlags
                                                     : QAbstractListModel::flags(index);
}
