#pragma once

#include <QObject>

#include <functional>

class QKeyEvent;
class QWidget;

// Gives a popover's key handlers the keys typed into its text field before
// the field sees them: a handled key ends there, any other goes on to the
// field as typing. A key the handlers take also wins over the field's and
// the application's shortcuts (Ctrl+Z is the field's undo otherwise).
class FieldKeyFilter final : public QObject {
    Q_OBJECT
public:
    // Whether the handlers take this key in the popover's present state.
    using Takes = std::function<bool(const QKeyEvent &)>;
    // Runs a key it takes; answers whether it was handled after all.
    using Handle = std::function<bool(const QKeyEvent &)>;

    // Installs itself on `field` and goes with it.
    FieldKeyFilter(QWidget *field, Takes takes, Handle handle);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Takes m_takes;
    Handle m_handle;
};
