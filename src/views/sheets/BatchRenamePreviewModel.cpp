/*
 * Serves the preview rows to a table view. setRows swaps the whole list in one reset, and data
 * derives each cell's text, icon, colour, font and tooltip from its row and that row's validity.
 * Message texts come from the m_messageOf callback at each read, so relabel only has to announce
 * that column as changed.
 */
#include "views/sheets/BatchRenamePreviewModel.h"

#include "model/files/Paths.h"
#include "platform/files/NativeName.h"
#include "views/common/Style.h"
#include "views/common/SymbolIcons.h"

#include <QGuiApplication>
#include <QPalette>

BatchRenamePreviewModel::BatchRenamePreviewModel(MessageOf messageOf, QObject *parent)
    : QAbstractTableModel(parent)
    , m_messageOf(std::move(messageOf))
{ }

void BatchRenamePreviewModel::setRows(QList<BatchRenamePreviewRow> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

void BatchRenamePreviewModel::relabel()
{
    // With no rows, index(0, message) would be invalid; otherwise the signal spans the message
    // column of every row, the only column with translated text.
    if (!m_rows.isEmpty())
        Q_EMIT dataChanged(index(0, message), index(rowCount() - 1, message));
}

int BatchRenamePreviewModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: only the invisible root has children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int BatchRenamePreviewModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : columnCount_;
}

QVariant BatchRenamePreviewModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const BatchRenamePreviewRow &row = m_rows.at(index.row());
    const bool valid = row.validity == BatchRenamePreviewRow::Validity::ok;
    // Read on each call, so icons and colours follow a palette change at the next read.
    const QPalette palette = QGuiApplication::palette();
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case currentName:
            return NativeName::shown(lastPathComponent(row.source));
        case arrow:
            return QStringLiteral("→");
        case newName:
            return row.newName;
        case message:
            return valid ? QString() : m_messageOf(row.validity);
        }
        return {};
    case Qt::DecorationRole:
        if (index.column() != currentName)
            return {};
        return valid ? SymbolIcons::icon(QStringLiteral("checkmark"), Style::secondary(palette), 12)
                     : SymbolIcons::icon(QStringLiteral("exclamationmark.triangle.fill"),
                                         Style::error(palette), 12);
    case Qt::ForegroundRole:
        if (index.column() == currentName || index.column() == arrow)
            return Style::secondary(palette);
        return valid ? QVariant() : QVariant(Style::error(palette));
    case Qt::FontRole:
        return index.column() == message ? QVariant(Style::caption()) : QVariant();
    case Qt::ToolTipRole:
        // The name columns may be cut short in the view, so their full text also serves as the
        // tooltip.
        return index.column() == newName || index.column() == currentName
            ? data(index, Qt::DisplayRole)
            : QVariant();
    default:
        return {};
    }
}
