#include "views/sheets/BatchRenamePreviewer.h"

#include "services/scheduling/ThreadResumer.h"

#include <QPointer>
#include <QThreadPool>

BatchRenamePreviewer::BatchRenamePreviewer(QList<FileItem> items, QSet<QString> existingNames,
                                           QObject *parent)
    : QObject(parent)
    , m_items(std::make_shared<const QList<FileItem>>(std::move(items)))
    , m_existingNames(std::make_shared<const QSet<QString>>(std::move(existingNames)))
    , m_generation(std::make_shared<std::atomic<quint64>>(0))
    , m_resumer(std::make_shared<ThreadResumer>())
{ }

BatchRenamePreviewer::~BatchRenamePreviewer()
{
    // Whatever still runs stops at its next item; it holds its own data.
    ++*m_generation;
}

void BatchRenamePreviewer::request(const BatchRenameRule &rule)
{
    const quint64 generation = ++*m_generation;
    m_pending = true;
    // The computation gets values and shared data only, never this object,
    // which may be gone before it ends. Its rows come back through a resumer
    // it keeps alive, not through a continuation posted to this object: that
    // post could race the object's deletion here and land on freed memory.
    QPointer<BatchRenamePreviewer> self(this);
    QThreadPool::globalInstance()->start([items = m_items, existing = m_existingNames,
                                          current = m_generation, resumer = m_resumer, self, rule,
                                          generation] {
        QList<BatchRenamePreviewRow> rows = rule.preview(
            *items, *existing, [&current, generation] { return current->load() != generation; });
        // Read on this object's thread, where it is deleted.
        resumer->post([self, resumer, rule, generation, rows = std::move(rows)] {
            if (self)
                self->deliver(rule, generation, rows);
        });
    });
}

void BatchRenamePreviewer::deliver(const BatchRenameRule &rule, quint64 generation,
                                   const QList<BatchRenamePreviewRow> &rows)
{
    if (generation != m_generation->load())
        return;  // A newer request owns the preview now.
    m_pending = false;
    Q_EMIT previewReady(rule, rows);
}
