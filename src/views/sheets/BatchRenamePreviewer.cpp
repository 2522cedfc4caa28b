#include "views/sheets/BatchRenamePreviewer.h"

#include <QFuture>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

BatchRenamePreviewer::BatchRenamePreviewer(QList<FileItem> items, QSet<QString> existingNames,
                                           QObject *parent)
    : QObject(parent)
    , m_items(std::make_shared<const QList<FileItem>>(std::move(items)))
    , m_existingNames(std::make_shared<const QSet<QString>>(std::move(existingNames)))
    , m_generation(std::make_shared<std::atomic<quint64>>(0))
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
    // which may be gone before it ends.
    QtConcurrent::run(
        QThreadPool::globalInstance(),
        [items = m_items, existing = m_existingNames, current = m_generation, rule, generation] {
            return rule.preview(*items, *existing,
                                [&current, generation] { return current->load() != generation; });
        })
        .then(this, [this, rule, generation](const QList<BatchRenamePreviewRow> &rows) {
            if (generation != m_generation->load())
                return;  // A newer request owns the preview now.
            m_pending = false;
            Q_EMIT previewReady(rule, rows);
        });
}
