#pragma once

#include "model/operations/BatchRenameRule.h"

#include <QObject>

#include <atomic>
#include <memory>

class ThreadResumer;

// Computes the batch-rename preview away from the GUI thread, so typing a
// pattern never waits for 100,000 names or a pattern that backtracks. The
// newest request wins: an older one still running stops at its next item
// and its rows are never delivered. GUI thread.
class BatchRenamePreviewer final : public QObject {
    Q_OBJECT
public:
    BatchRenamePreviewer(QList<FileItem> items, QSet<QString> existingNames,
                         QObject *parent = nullptr);
    ~BatchRenamePreviewer() override;

    void request(const BatchRenameRule &rule);
    // Whether the rows of the newest request have not arrived yet.
    bool isPending() const { return m_pending; }

Q_SIGNALS:
    // The rows of the newest request, one per item.
    void previewReady(const BatchRenameRule &rule, const QList<BatchRenamePreviewRow> &rows);

private:
    void deliver(const BatchRenameRule &rule, quint64 generation,
                 const QList<BatchRenamePreviewRow> &rows);

    std::shared_ptr<const QList<FileItem>> m_items;
    std::shared_ptr<const QSet<QString>> m_existingNames;
    // The number of the newest request, read by the running computations.
    std::shared_ptr<std::atomic<quint64>> m_generation;
    // Hands the rows back to this thread; the computations keep it alive.
    std::shared_ptr<ThreadResumer> m_resumer;
    bool m_pending = false;
};
