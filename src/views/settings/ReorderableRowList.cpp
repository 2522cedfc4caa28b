#include "views/settings/ReorderableRowList.h"

#include <QAction>
#include <QApplication>
#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString kRowMime = QStringLiteral("application/x-marrowlight-row");
const QString kHandle = QStringLiteral("handle");

// Up or Down, alone or with Shift (from the keypad too): the rows it steps
// by, and whether it extends the selection. Any other key steps by 0.
struct Arrow {
    int by = 0;
    bool extend = false;
};

Arrow arrowOf(const QKeyEvent &event)
{
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    const int by = event.key() == Qt::Key_Up ? -1 : event.key() == Qt::Key_Down ? 1 : 0;
    if (modifiers != Qt::NoModifier && modifiers != Qt::ShiftModifier)
        return {};
    return {by, modifiers == Qt::ShiftModifier};
}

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
        // Shown behind a selected row.
        frame->setBackgroundRole(QPalette::Highlight);
        // The handle a row is dragged (and selected) by: the row's fields
        // keep their own mouse use (selecting text).
        auto *handle = new QLabel(QStringLiteral("\u2630"));
        handle->setObjectName(kHandle);
        handle->setForegroundRole(QPalette::PlaceholderText);
        handle->setCursor(Qt::OpenHandCursor);
        handle->setProperty("position", position);
        layout->addWidget(handle);
        QWidget *content = make(position);
        layout->addWidget(content, 1);
        frame->setProperty("row", QVariant::fromValue(content));
        m_rows->addWidget(frame);
        // Presses anywhere in the row may select it; a field's focus starts
        // the arrows at its row.
        frame->installEventFilter(this);
        for (QWidget *widget : frame->findChildren<QWidget *>())
            widget->installEventFilter(this);
    }
    m_empty->setVisible(count == 0);
    m_selection.truncate(count);
    showSelection();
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

QAction *ReorderableRowList::addDeleteAction()
{
    if (m_delete)
        return m_delete;
    m_delete = new QAction(this);
    m_delete->setShortcut(QKeySequence::Delete);
    // Only while the list itself has the keyboard: in a field, Delete edits.
    m_delete->setShortcutContext(Qt::WidgetShortcut);
    connect(m_delete, &QAction::triggered, this, [this] {
        const QList<int> positions = selectedRows();
        if (positions.isEmpty())
            return;
        m_selection.clear();
        showSelection();
        Q_EMIT deleteRequested(positions);
    });
    addAction(m_delete);
    setContextMenuPolicy(Qt::ActionsContextMenu);
    showSelection();
    return m_delete;
}

QList<int> ReorderableRowList::selectedRows() const
{
    return QList<int>(m_selection.rows().begin(), m_selection.rows().end());
}

void ReorderableRowList::followRows(const QList<qsizetype> &positionAfter)
{
    m_selection.follow(positionAfter);
    showSelection();
}

void ReorderableRowList::clearSelection()
{
    // The anchor and the arrows' start go too: they stood for elements
    // that are no longer known to be there.
    m_selection = RowSelection();
    showSelection();
}

int ReorderableRowList::rowOf(const QWidget *widget) const
{
    while (widget && widget->parentWidget() != m_content)
        widget = widget->parentWidget();
    return widget ? m_rows->indexOf(widget) : -1;
}

void ReorderableRowList::showSelection()
{
    for (int i = 0; i < rowCount(); ++i) {
        QWidget *frame = m_rows->itemAt(i)->widget();
        const bool selected = m_selection.contains(i);
        frame->setAutoFillBackground(selected);
        if (auto *handle = frame->findChild<QLabel *>(kHandle, Qt::FindDirectChildrenOnly))
            handle->setForegroundRole(selected ? QPalette::HighlightedText
                                               : QPalette::PlaceholderText);
    }
    if (m_delete)
        m_delete->setEnabled(!m_selection.rows().empty());
}

bool ReorderableRowList::pressRow(int position, const QWidget &pressed, const QMouseEvent &press)
{
    if (position < 0)
        return false;
    // The row's own place (its handle, its margins) selects; in a field or
    // on a button only a press with Ctrl or Shift does, which the field
    // then does not see.
    const bool onRow = pressed.focusPolicy() == Qt::NoFocus && !pressed.inherits("QAbstractButton");
    const Qt::KeyboardModifiers modifiers
        = press.modifiers() & (Qt::ControlModifier | Qt::ShiftModifier);
    if (!onRow && !modifiers)
        return false;
    if (press.button() == Qt::RightButton) {
        // The context menu acts on the row under the mouse, or on the
        // selection it belongs to.
        if (!m_selection.contains(position))
            m_selection.click(position, {});
    } else if (press.button() == Qt::LeftButton) {
        m_selection.click(position, modifiers);
    } else {
        return false;
    }
    showSelection();
    setFocus(Qt::MouseFocusReason);
    return true;
}

void ReorderableRowList::keyPressEvent(QKeyEvent *event)
{
    const auto [by, extend] = arrowOf(*event);
    // Keys reach the list when it has the keyboard, and Up and Down come
    // here from every control of a row (see eventFilter).
    QWidget *focused = QApplication::focusWidget();
    const int controlRow = focused && focused != this ? rowOf(focused) : -1;
    if (by != 0 && controlRow >= 0) {
        // Scrolled by the arrow, the list would carry the control out of
        // sight with the keyboard still in it.
        if (!extend) {
            moveKeyboard(*focused, controlRow, by);
        } else if (m_delete) {
            // From the row the user sees the keyboard in, whatever became
            // of the row the selection last stood at.
            m_selection.startAt(controlRow);
            stepSelection(by, extend);
        }
        event->accept();
        return;
    }
    if (by != 0 && m_delete) {
        stepSelection(by, extend);
        event->accept();
        return;
    }
    if (m_delete && focused == this && event->matches(QKeySequence::SelectAll)) {
        m_selection.selectAll(rowCount());
        showSelection();
        event->accept();
        return;
    }
    QScrollArea::keyPressEvent(event);
}

void ReorderableRowList::stepSelection(int by, bool extend)
{
    m_selection.step(by, extend, rowCount());
    showSelection();
    setFocus(Qt::OtherFocusReason);
    revealRow(m_selection.current());
}

void ReorderableRowList::moveKeyboard(QWidget &control, int position, int by)
{
    const int to = std::clamp(position + by, 0, rowCount() - 1);
    // Every row is made by the owner's one function, so the widget of the
    // control's name in another row is that row's same control.
    QWidget *same = control.objectName().isEmpty()
        ? nullptr
        : m_rows->itemAt(to)->widget()->findChild<QWidget *>(control.objectName());
    if (to != position && same)
        same->setFocus(Qt::OtherFocusReason);
    revealRow(rowOf(QApplication::focusWidget()));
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
    auto *widget = qobject_cast<QWidget *>(watched);
    // A button takes Up and Down as Shift+Tab and Tab, along its own row:
    // every control of a row hands them to the list before it sees them, so
    // they go to the row above or below from a button as from a field.
    if (event->type() == QEvent::KeyPress && widget && widget == QApplication::focusWidget()
        && rowOf(widget) >= 0 && arrowOf(*static_cast<QKeyEvent *>(event)).by != 0) {
        keyPressEvent(static_cast<QKeyEvent *>(event));
        return true;
    }
    auto *handle = qobject_cast<QLabel *>(watched);
    if (handle && handle->objectName() != kHandle)
        handle = nullptr;
    if (m_delete && widget) {
        // Taken here, a press does not go on to the row's frame, which
        // would take it a second time.
        if (event->type() == QEvent::MouseButtonPress
            && pressRow(rowOf(widget), *widget, *static_cast<QMouseEvent *>(event))) {
            if (handle)
                handleDrag(*handle, event);
            return true;
        }
        if (event->type() == QEvent::FocusIn && rowOf(widget) >= 0) {
            m_selection.startAt(rowOf(widget));
            showSelection();
        }
    }
    return handle && handleDrag(*handle, event);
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
