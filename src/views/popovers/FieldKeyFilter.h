#pragma once

#include "views/common/KeyHintBarView.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class QKeyEvent;
class QWidget;

// What a popover's hint bar shows for a key.
struct FieldKeyHint {
    QString key;  // shown verbatim ("↑↓", "Ctrl+D"); empty: the key shows no hint
    QString labelKey;  // localisation key of the label
    std::function<bool()> isEnabled = {};  // whether the key does something now; empty: always
};

// One key a popover (or the address bar) takes, from its text field or, for
// a popover that has the keyboard itself, in its key handler: the keys it
// stands for, whether it is taken in the popover's present state,
// what it does, and the hint its hint bar shows for it. One list of these
// answers every question about a key (is it yours? then handle it; what
// does the bar say about it?), so none of them can drift from the others.
struct FieldKey {
    using Condition = std::function<bool(const QKeyEvent &)>;
    // Runs the key; answers whether it was handled after all.
    using Action = std::function<bool(const QKeyEvent &)>;

    QList<int> keys;  // Qt::Key values
    Condition takes;  // empty: always taken
    Action run;
    FieldKeyHint hint = {};
};
using FieldKeys = QList<FieldKey>;

// Conditions and actions the popovers share.
namespace fieldKey {
bool notRepeated(const QKeyEvent &event);
bool withCtrl(const QKeyEvent &event);  // Ctrl held, not a held-down repeat
// Not a held-down repeat, with `modifier` held, or without it.
FieldKey::Condition notRepeatedWith(Qt::KeyboardModifier modifier);
FieldKey::Condition notRepeatedWithout(Qt::KeyboardModifier modifier);
// An action that is always handled.
FieldKey::Action handled(std::function<void()> action);
// An action for Up and Down that is always handled: `step` runs with -1
// for Up, 1 for Down.
FieldKey::Action stepping(std::function<void(int by)> step);

// The key of `keys` that takes `event`; null when none does.
const FieldKey *taking(const FieldKeys &keys, const QKeyEvent &event);
// The hint bar of a popover whose keys are `keys`: the hints in the list's
// order, each enabled as its key is now.
QList<KeyHintBarView::Hint> hints(const FieldKeys &keys);
}  // namespace fieldKey

// Gives a popover's keys the presses typed into its text field before the
// field sees them: a taken key ends there, any other goes on to the field as
// typing. A key taken also wins over the field's and the application's
// shortcuts (Ctrl+Z is the field's undo otherwise).
class FieldKeyFilter final : public QObject {
    Q_OBJECT
public:
    // Installs itself on `field` and goes with it.
    FieldKeyFilter(QWidget *field, FieldKeys keys = {});

    const FieldKeys &keys() const { return m_keys; }
    void setKeys(FieldKeys keys) { m_keys = std::move(keys); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    FieldKeys m_keys;
};
