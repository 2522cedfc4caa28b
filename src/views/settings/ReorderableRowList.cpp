#include "views/settings/ReorderableRowList.h"

#include <QApplication>
#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {

const QString kRowMime = QStringLiteral("application/x-marrowlight-row");
const QString kHandle = QStringLiteral("handle");

// The row position a drag carries; -1 for any other drag.
int draggedRow(const QMimeData *data)
{
    if (!data || !data->hasFormat(kRowMime))
        return -1;
    bool ok = false;
    const int position = data->data(kRowMime).toInt(&ok);
    return ok ? position : -1;
}

}  // namespace

ReorderableRowList::ReorderableRowList(QWidget *parent)
    : QScrollArea(parent)
    , m_content(new QWidget)
    , m_rows(new QVBoxLayout)
    , m_empty(new QLabel)
    , m_dropLine(new QWidget)
{
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *layout = new QVBoxLayout(m_content);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->setSpacing(0);
    m_rows->setSpacing(0);
    m_rows->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(m_rows);
    m_empty->setWordWrap(true);
    m_empty->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(m_empty);
    layout->addStretch(1);
    setWidget(m_content);
    m_content->setAcceptDrops(true);
    m_content->installEventFilter(this);

    m_dropLine->setParent(m_content);
    m_dropLine->setFixedHeight(2);
    m_dropLine->setAutoFillBackground(true);
    m_dropLine->setBackgroundRole(QPalette::Highlight);
    m_dropLine->hide();
}

int ReorderableRowList::rowCount() const
{
    return m_rows->count();
}

QWidget *ReorderableRowList::row(int position) const
{
    QLayoutItem *item = m_rows->itemAt(position);
    return item ? item->widget()->property("row").value<QWidget *>() : nullptr;
}

void ReorderableRowList::setRowCount(int count, const std::function<QWidget *(int)> &make)
{
    while (rowCount() > count) {
        QLayoutItem *item = m_rows->takeAt(rowCount() - 1);
        delete item->widget();
        delete item;
    }
    while (rowCount() < count) {
        const int position = rowCount();
        auto *frame = new QWidget;
        auto *layout = new QHBoxLayout(frame);
        layout->setContentsMargins(0, 2, 0, 2);
        layout->setSpacing(6);
        // The handle a row is dragged by: the row's fields keep their own
        // mouse use (selecting text).
        auto *handle = new QLabel(QStringLiteral("\u2630"));
        handle->setObjectName(kHandle);
        handle->setForegroundRole(QPalette::PlaceholderText);
        handle->setCursor(Qt::OpenHandCursor);
        handle->setProperty("position", position);
        handle->installEventFilter(this);
        layout->addWidget(handle);
        QWidget *content = make(position);
        layout->addWidget(content, 1);
        frame->setProperty("row", QVariant::fromValue(content));
        m_rows->addWidget(frame);
    }
    m_empty->setVisible(count == 0);
}

void ReorderableRowList::setEmptyText(const QString &text)
{
    m_empty->setText(text);
}

void ReorderableRowList::revealRow(int position)
{
    QLayoutItem *item = m_rows->itemAt(position);
    if (!item)
        return;
    // A row just added is shown, and the list grown around it, over the
    // next turns of layout; scrolled to before that, it ends up below the
    // viewport. So the list lays itself out now: the row is shown, the rows
    // take their places, and the scroll area fits the grown content (which
    // it does on a layout request), all before the scroll.
    QWidget *frame = item->widget();
    frame->show();
    m_content->layout()->activate();
    QEvent request(QEvent::LayoutRequest);
    QCoreApplication::sendEvent(this, &request);
    ensureWidgetVisible(frame, 0, 0);
}

int ReorderableRowList::gapAt(int y) const
{
    for (int i = 0; i < rowCount(); ++i) {
        const QRect frame = m_rows->itemAt(i)->geometry();
        if (y < frame.center().y())
            return i;
    }
    return rowCount();
}

bool ReorderableRowList::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_content) {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto *drag = static_cast<QDragMoveEvent *>(event);
            if (draggedRow(drag->mimeData()) < 0)
                return false;
            drag->acceptProposedAction();
            const int gap = gapAt(drag->position().toPoint().y());
            const int y = gap < rowCount() ? m_rows->itemAt(gap)->geometry().top()
                                           : m_rows->geometry().bottom();
            m_dropLine->setGeometry(0, y - 1, m_content->width(), 2);
            m_dropLine->show();
            m_dropLine->raise();
            return true;
        }
        case QEvent::DragLeave:
            m_dropLine->hide();
            return false;
        case QEvent::Drop: {
            auto *drop = static_cast<QDropEvent *>(event);
            m_dropLine->hide();
            const int from = draggedRow(drop->mimeData());
            if (from < 0 || from >= rowCount())
                return false;
            drop->acceptProposedAction();
            Q_EMIT moveRequested(from, gapAt(drop->position().toPoint().y()));
            return true;
        }
        default:
            return false;
        }
    }
    auto *handle = qobject_cast<QLabel *>(watched);
    return handle && handle->objectName() == kHandle && handleDrag(*handle, event);
}

bool ReorderableRowList::handleDrag(QLabel &handle, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        auto *press = static_cast<QMouseEvent *>(event);
        if (press->button() == Qt::LeftButton) {
            m_pressAt = press->position().toPoint();
            m_pressedRow = handle.property("position").toInt();
        }
    } else if (event->type() == QEvent::MouseMove && m_pressedRow >= 0) {
        auto *move = static_cast<QMouseEvent *>(event);
        if ((move->position().toPoint() - m_pressAt).manhattanLength()
            < QApplication::startDragDistance())
            return false;
        auto *data = new QMimeData;
        data->setData(kRowMime, QByteArray::number(m_pressedRow));
        m_pressedRow = -1;
        auto *drag = new QDrag(&handle);
        drag->setMimeData(data);
        drag->setPixmap(handle.parentWidget()->grab());
        drag->setHotSpot(m_pressAt);
        drag->exec(Qt::MoveAction);
        return true;
    } else if (event->type() == QEvent::MouseButtonRelease) {
        m_pressedRow = -1;
    }
    return false;
}
