/*
 * Shared building blocks for popover keys: conditions that reject auto-repeat and test a modifier,
 * actions that always report the key handled, a lookup that finds the first key in a list that
 * takes a press, and the list's hint-bar entries. FieldKeyFilter uses the lookup twice on the
 * field: on ShortcutOverride, to claim a key before shortcuts fire, and on KeyPress, to run it.
 */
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

namespace {

FieldKey::Condition notRepeatedHolding(Qt::KeyboardModifier modifier, bool held)
{
    return [modifier, held](const QKeyEvent &event) {
        // Compares whether the modifier is held against `held`, so one helper serves both "with"
        // and "without".
        return !event.isAutoRepeat() && bool(event.modifiers() & modifier) == held;
    };
}

}  // namespace

FieldKey::Condition notRepeatedWith(Qt::KeyboardModifier modifier)
{
    return notRepeatedHolding(modifier, true);
}

FieldKey::Condition notRepeatedWithout(Qt::KeyboardModifier modifier)
{
    return notRepeatedHolding(modifier, false);
}

FieldKey::Action handled(std::function<void()> action)
{
    return [action = std::move(action)](const QKeyEvent &) {
        action();
        return true;
    };
}

FieldKey::Action stepping(std::function<void(int by)> step)
{
    return [step = std::move(step)](const QKeyEvent &event) {
        // Any key other than Up steps by 1, not only Down.
        step(event.key() == Qt::Key_Up ? -1 : 1);
        return true;
    };
}

const FieldKey *taking(const FieldKeys &keys, const QKeyEvent &event)
{
    // The first key in list order whose key matches and whose condition holds wins. Entries for
    // the same key must be told apart by their conditions.
    for (const FieldKey &key : keys) {
        if (key.keys.contains(event.key()) && (!key.takes || key.takes(event)))
            return &key;
    }
    return nullptr;
}

QList<KeyHintBarView::Hint> hints(const FieldKeys &keys)
{
    QList<KeyHintBarView::Hint> hints;
    for (const FieldKey &key : keys) {
        const FieldKeyHint &hint = key.hint;
        if (!hint.key.isEmpty())
            hints.append({hint.key, hint.labelKey, !hint.isEnabled || hint.isEnabled()});
    }
    return hints;
}

}  // namespace fieldKey

FieldKeyFilter::FieldKeyFilter(QWidget *field, FieldKeys keys)
    : QObject(field)
    , m_keys(std::move(keys))
{
    field->installEventFilter(this);
}

bool FieldKeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    // Accepting the ShortcutOverride stops a shortcut, such as the field's own Ctrl+Z, from
    // firing. The press is then delivered as a KeyPress and reaches the branch below.
    if (event->type() == QEvent::ShortcutOverride) {
        if (!fieldKey::taking(m_keys, *static_cast<QKeyEvent *>(event)))
            return false;
        event->accept();
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        const auto &press = *static_cast<QKeyEvent *>(event);
        const FieldKey *key = fieldKey::taking(m_keys, press);
        // If the action answers false, the press goes on to the field as typing.
        return key && key->run(press);
    }
    return QObject::eventFilter(watched, event);
}
