#include "app/MenuBarFocus.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

MenuBarFocus::MenuBarFocus(QMenuBar &bar, std::function<void()> fallback, QObject *parent)
    : QObject(parent)
    , m_bar(bar)
    , m_fallback(std::move(fallback))
{
    m_bar.installEventFilter(this);
    // The menus the bar opens: their closing can end its navigation too.
    for (QAction *action : m_bar.actions()) {
        if (QMenu *menu = action->menu())
            menu->installEventFilter(this);
    }
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget *, QWidget *now) { remember(now); });
    remember(QApplication::focusWidget());
}

void MenuBarFocus::remember(QWidget *now)
{
    if (!now || now == &m_bar || now->window() != m_bar.window())
        return;
    m_last = now;
}

bool MenuBarFocus::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &m_bar) {
        switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::MouseButtonRelease:
            restoreLater();
            break;
        default:
            break;
        }
    }
    if (event->type() == QEvent::Hide && qobject_cast<QMenu *>(watched))
        restoreLater();
    return QObject::eventFilter(watched, event);
}

bool MenuBarFocus::holdsFocusIdle() const
{
    // Highlighted (keyboard navigation) or with a menu down, the bar is in
    // use; otherwise the focus it holds is left over.
    return m_bar.window()->focusWidget() == &m_bar && !m_bar.activeAction()
        && !QApplication::activePopupWidget();
}

void MenuBarFocus::restoreLater()
{
    // After the bar has handled the event that may have ended its navigation.
    QTimer::singleShot(0, this, [this] {
        if (!holdsFocusIdle())
            return;
        if (m_last && m_last->isVisible() && m_last->isEnabled())
            m_last->setFocus(Qt::MenuBarFocusReason);
        else if (m_fallback)
            m_fallback();
    });
}
