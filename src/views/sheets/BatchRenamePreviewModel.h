#pragma once

#include "model/operations/BatchRenamePreviewRow.h"

#include <QAbstractTableModel>
#include <QList>

#include <functional>

// The rows of the batch-rename preview as a table: the verdict's mark and the
// current name, an arrow, the new name, and the message of an invalid row.
// Invalid rows show their new name and message in red. A table model, so
// that 100,000 rows cost no widgets.
class BatchRenamePreviewModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { currentName, arrow, newName, message, columnCount_ };
    using MessageOf = std::function<QString(BatchRenamePreviewRow::Validity)>;

    explicit BatchRenamePreviewModel(MessageOf messageOf, QObject *parent = nullptr);

    void setRows(QList<BatchRenamePreviewRow> rows);
    const QList<BatchRenamePreviewRow> &rows() const { return m_rows; }
    // The texts changed language.
    void relabel();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    MessageOf m_messageOf;
    QList<BatchRenamePreviewRow> m_rows;
};
