#include "views/popovers/FieldKeyFilter.h"

#include <QKeyEvent>
#include <QWidget>

FieldKeyFilter::FieldKeyFilter(QWidget *field, Takes takes, Handle handle)
    : QObject(field)
    , m_takes(std::move(takes))
    , m_handle(std::move(handle))
{
    field->installEventFilter(this);
}

bool FieldKeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        if (!m_takes(*static_cast<QKeyEvent *>(event)))
            return false;
        event->accept();
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        const auto &key = *static_cast<QKeyEvent *>(event);
        return m_takes(key) && m_handle(key);
    }
    return QObject::eventFilter(watched, event);
}
