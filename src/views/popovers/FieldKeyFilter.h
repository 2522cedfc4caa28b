#pragma once

#include <QList>
#include <QObject>

#include <functional>

class QKeyEvent;
class QWidget;

// One key a popover (or the address bar) takes from its text field: the
// keys it stands for, whether it is taken in the popover's present state,
// and what it does. One list of these answers both questions the field asks
// about a key (is it yours? then handle it), so the two cannot drift apart.
struct FieldKey {
    using Condition = std::function<bool(const QKeyEvent &)>;
    // Runs the key; answers whether it was handled after all.
    using Action = std::function<bool(const QKeyEvent &)>;

    QList<int> keys;  // Qt::Key values
    Condition takes;  // empty: always taken
    Action run;
};
using FieldKeys = QList<FieldKey>;

// Conditions and actions the popovers share.
namespace fieldKey {
bool notRepeated(const QKeyEvent &event);
bool withCtrl(const QKeyEvent &event);  // Ctrl held, not a held-down repeat
// An action that is always handled.
FieldKey::Action handled(std::function<void()> action);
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

    void setKeys(FieldKeys keys) { m_keys = std::move(keys); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    const FieldKey *taken(const QKeyEvent &event) const;

    FieldKeys m_keys;
};
