#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QMenuBar;
class QWidget;

// Gives the keyboard back to the widget that had it when the menu bar
// closes, whichever way it closes (Escape, a mnemonic after another, F10, an
// item chosen). The menu bar remembers where the focus was only when it is
// first opened; a second mnemonic while it is open makes it remember itself,
// and it would then keep the focus with nothing highlighted: no key would
// reach the table. `fallback` runs when the widget that had the focus has
// gone. The bar's menus must be in place when this is made. GUI thread;
// `bar` outlives this object.
class MenuBarFocus final : public QObject {
    Q_OBJECT
public:
    MenuBarFocus(QMenuBar &bar, std::function<void()> fallback, QObject *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void remember(QWidget *now);
    void restoreLater();
    bool holdsFocusIdle() const;

    QMenuBar &m_bar;
    std::function<void()> m_fallback;
    QPointer<QWidget> m_last;
};
