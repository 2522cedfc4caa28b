#include "views/popovers/FieldKeyFilter.h"

#include <QKeyEvent>
#include <QWidget>

namespace fieldKey {

bool notRepeated(const QKeyEvent &event)
{
    return !event.isAutoRepeat();
}

bool withCtrl(const QKeyEvent &event)
{
    return !event.isAutoRepeat() && (event.modifiers() & Qt::ControlModifier);
}

FieldKey::Action handled(std::function<void()> action)
{
    return [action = std::move(action)](const QKeyEvent &) {
        action();
        return true;
    };
}

}  // namespace fieldKey

FieldKeyFilter::FieldKeyFilter(QWidget *field, FieldKeys keys)
    : QObject(field)
    , m_keys(std::move(keys))
{
    field->installEventFilter(this);
}

const FieldKey *FieldKeyFilter::taken(const QKeyEvent &event) const
{
    for (const FieldKey &key : m_keys) {
        if (key.keys.contains(event.key()) && (!key.takes || key.takes(event)))
            return &key;
    }
    return nullptr;
}

bool FieldKeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        if (!taken(*static_cast<QKeyEvent *>(event)))
            return false;
        event->accept();
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        const auto &press = *static_cast<QKeyEvent *>(event);
        const FieldKey *key = taken(press);
        return key && key->run(press);
    }
    return QObject::eventFilter(watched, event);
}
