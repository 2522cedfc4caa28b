#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QKeyEvent;
class QWindow;

// Hands every key press of one window to a handler before any widget of that
// window sees it; the handler consumes the press or lets it pass on. This is
// how the single-key commands reach the browser pane.
//
// Presses are taken where the platform delivers them: at the window (QWindow)
// itself. Presses of other windows (the settings window, an alert, a popup
// with its own window) pass untouched, and the handler is not called. A press
// sent straight to the window's focus object (as tests, input methods and
// synthesised events do) is taken there, at its first receiver; the handler
// sees each press once, never again as it goes on to the focus widget or
// propagates to the widget's parents.
//
// GUI thread only. Destroying the monitor removes it.
class KeyEventMonitor final : public QObject {
    Q_OBJECT
public:
    enum class Disposition { passOn, consume };
    using Handler = std::function<Disposition(QKeyEvent &)>;
    // The window the monitor's owner sits in now; null while it is in none
    // (a widget's window handle appears only once it is shown).
    using HostWindow = std::function<QWindow *()>;

    KeyEventMonitor(HostWindow hostWindow, Handler handler, QObject *parent = nullptr);

    // Replaces the handler; the installed monitor stays the same.
    void setHandler(Handler handler);

    // Starts handing presses to the handler; a second install changes nothing.
    void install();
    // Stops it; no press reaches the handler afterwards.
    void uninstall();
    bool isInstalled() const { return m_installed; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool isFirstReceipt(QObject *watched, const QKeyEvent &event);

    HostWindow m_hostWindow;
    Handler m_handler;
    bool m_installed = false;
    // The press the window passed on, which its focus object receives next;
    // it is not handled a second time there.
    struct PassedOn {
        const QKeyEvent *event = nullptr;
        int key = 0;
        quint64 timestamp = 0;
    } m_passedOn;
};
