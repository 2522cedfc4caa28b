#include "app/WindowShortcuts.h"

#include "app/AppMenus.h"
#include "model/keys/KeyCommandTable.h"
#include "views/settings/SettingsView.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QTimer>
#include <QWidget>

namespace {

QKeySequence sequence(const char *portableText)
{
    return QKeySequence(QLatin1String(portableText), QKeySequence::PortableText);
}

template<std::size_t N>
QList<QKeySequence> sequences(const std::array<const char *, N> &keys)
{
    QList<QKeySequence> result;
    for (const char *key : keys)
        result.append(sequence(key));
    return result;
}

bool isSettingsWindow(const QWidget &window)
{
    return qobject_cast<const SettingsView *>(&window) != nullptr;
}

// Whether a widget edits text with its own key bindings (Ctrl+K deletes to
// the end of the line in a QLineEdit).
bool editsText(const QObject *object)
{
    return object
        && (object->inherits("QLineEdit") || object->inherits("QTextEdit")
            || object->inherits("QPlainTextEdit"));
}

}  // namespace

WindowShortcuts::WindowShortcuts(QWidget &browserWindow, const AppMenus &menus,
                                 std::function<void()> focusTable, QObject *parent)
    : QObject(parent)
    , m_browser(&browserWindow)
    , m_menus(menus)
    , m_focusTable(std::move(focusTable))
{
    qApp->installEventFilter(this);
    // Windows already shown (the settings window may be up) join now.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->isVisible())
            attach(*window);
    }
}

WindowShortcuts::~WindowShortcuts()
{
    qApp->removeEventFilter(this);
}

bool WindowShortcuts::belongsToBrowser(const QWidget &window) const
{
    for (const QWidget *w = &window; w; w = w->parentWidget()) {
        if (w == m_browser)
            return true;
        if (w->isWindow() && isSettingsWindow(*w))
            return false;
    }
    return false;
}

void WindowShortcuts::attach(QWidget &window)
{
    // The menu bar's own window; a menu would list the actions as items.
    if (&window == m_browser || qobject_cast<QMenu *>(&window))
        return;
    // addActions keeps each action once, so a window shown again is fine.
    window.addActions(m_menus.actions(CommandScope::everyWindow));
    if (isSettingsWindow(window)) {
        if (!window.findChild<QAction *>(QStringLiteral("closeSettings"),
                                         Qt::FindDirectChildrenOnly)) {
            auto *close = new QAction(&window);
            close->setObjectName(QStringLiteral("closeSettings"));
            close->setShortcuts(sequences(closeSettingsKeys));
            connect(close, &QAction::triggered, &window, &QWidget::close);
            window.addAction(close);
        }
        return;
    }
    if (belongsToBrowser(window))
        window.addActions(m_menus.actions(CommandScope::browserWindow));
}

bool WindowShortcuts::isBrowserMenuKey(const QKeyEvent &event) const
{
    const QKeySequence pressed(event.keyCombination());
    for (const char *key : keysTakenFromFields) {
        if (pressed == sequence(key))
            return true;
    }
    return false;
}

bool WindowShortcuts::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Show:
        if (watched->isWidgetType() && static_cast<QWidget *>(watched)->isWindow())
            attach(*static_cast<QWidget *>(watched));
        break;
    case QEvent::Hide:
        if (watched->isWidgetType() && watched != m_browser) {
            auto *window = static_cast<QWidget *>(watched);
            // A sheet of the browser, or the settings window: the keyboard
            // goes back to the browser window, which keeps it as it was.
            if (window->isWindow() && (belongsToBrowser(*window) || isSettingsWindow(*window)))
                restoreFocusLater();
        }
        break;
    case QEvent::ShortcutOverride:
        // An open list (a picker's) takes Escape for itself. Qt's picker
        // closes its list while the override is asked and leaves it
        // unanswered, so the window's own Escape (closing Settings) would
        // follow; answered here, the list still sees the key and closes.
        if (QApplication::activePopupWidget()
            && static_cast<QKeyEvent *>(event)->matches(QKeySequence::Cancel)) {
            event->accept();
            break;
        }
        // Unanswered, the override lets the shortcut map run the menu command.
        if (editsText(watched) && isBrowserMenuKey(*static_cast<QKeyEvent *>(event))) {
            const auto *widget = static_cast<QWidget *>(watched);
            if (belongsToBrowser(*widget->window())) {
                event->ignore();
                return true;
            }
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void WindowShortcuts::restoreFocusLater()
{
    QTimer::singleShot(0, this, [this] {
        if (!m_browser || QApplication::activePopupWidget())
            return;
        // An alert of the settings window leaves the browser window free.
        if (const QWidget *modal = QApplication::activeModalWidget();
            modal && belongsToBrowser(*modal))
            return;
        // A sheet deleted while it was the active window hands the activation
        // back to nobody where no window manager does it (menu shortcuts
        // then find no window), so the browser window takes it back; a
        // window the user moved to meanwhile keeps it.
        if (!QApplication::activeWindow())
            m_browser->activateWindow();
        // A focus the window still holds (the filter field, a palette
        // presented from the sheet) stays; it returns with the window.
        const QWidget *focus = m_browser->focusWidget();
        if (focus && focus->isVisible())
            return;
        m_focusTable();
    });
}
