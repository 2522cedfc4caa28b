#pragma once

#include "state/palette/CommandPaletteStore.h"

#include <QObject>
#include <QPointer>
#include <QRect>

#include <functional>

class CommandPaletteView;
class LanguageEnvironment;
class Scheduler;
class Toast;
class QWidget;

// Shows the command palette over a host widget (the browser pane's area of
// the window) while the store's isPresented() is true, and removes it when
// that turns false, giving the keyboard back to the widget that had it. A
// folder chosen in the palette that has gone is reported in a toast over
// the host. Each showing builds a new palette. GUI thread.
class CommandPalettePresenter final : public QObject {
    Q_OBJECT
public:
    // Everything handed in must outlive the presenter. The palette runs a
    // command row through the store's keyCommandDispatch() as it stands at
    // that moment; nothing runs while none is installed.
    CommandPalettePresenter(QWidget *host, CommandPaletteStore &store,
                            LanguageEnvironment &language, Scheduler &scheduler,
                            QObject *parent = nullptr);
    ~CommandPalettePresenter() override;

    // The room the error toast stands in, in the host's coordinates: it is
    // centred on the room's lower edge and no wider than the room. By default
    // the host down to the toasts' distance above its lower edge; the window
    // shell gives the pane, down to where the pane's own toasts stand, clear
    // of its address bar.
    void setToastRoom(std::function<QRect()> room);
    // The room may have changed (the pane was resized): a toast on screen
    // fits it again.
    void toastRoomChanged();

    // The palette on screen; null while it is not presented.
    CommandPaletteView *view() const { return m_view; }
    Toast *errorToast() const { return m_toast; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setPresented(bool presented);
    void showNavigationError(const std::optional<QString> &message);
    void place();
    void placeToast();

    QWidget *m_host;
    CommandPaletteStore &m_store;
    LanguageEnvironment &m_language;
    QPointer<CommandPaletteView> m_view;
    QPointer<QWidget> m_shadow;
    QPointer<QWidget> m_focusBefore;
    Toast *m_toast;
    std::function<QRect()> m_toastRoom;
};
