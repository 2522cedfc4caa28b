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
// with its own window) pass untouched, and the handler is not called. Tests
// send presses to the window (QTest::keyClick on windowHandle()).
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
    HostWindow m_hostWindow;
    Handler m_handler;
    bool m_installed = false;
};
