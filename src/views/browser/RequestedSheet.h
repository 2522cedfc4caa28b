#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class SheetDialog;

// One sheet shown while a request field of the pane holds a value: a value
// with a new identity replaces the sheet with a fresh one, no value closes
// it, and every way the sheet closes clears the field. No action runs when a
// sheet closes; the operation it started goes on. GUI thread.
class RequestedSheet final : public QObject {
    Q_OBJECT
public:
    using Make = std::function<SheetDialog *()>;

    // `clear` empties the field as the sheet closes; `closed` runs once it is
    // gone (the pane takes the keyboard back).
    RequestedSheet(Make make, std::function<void()> clear, std::function<void()> closed,
                   QObject *parent);

    // Follows the field: its value's identity, none when it is empty.
    void follow(const std::optional<QString> &identity);
    SheetDialog *sheet() const;

private:
    Make m_make;
    std::function<void()> m_clear;
    std::function<void()> m_closed;
    std::optional<QString> m_identity;
    QPointer<SheetDialog> m_sheet;
};
