/*
 * Shows the coordinator's waiting notice in a toast laid over the window. The toast and the
 * window's event filter are set up on the first notice only; later notices reuse that toast with
 * new text. Each resize of the window refits the toast to the window's size less the bottom inset.
 */
#include "app/QuitNotice.h"

#include "app/QuitCoordinator.h"
#include "services/language/LanguageEnvironment.h"
#include "views/common/Metrics.h"
#include "views/common/Toast.h"

#include <QEvent>
#include <QWidget>

#include <chrono>

namespace {

// The quit ends the program when the work is done; until then it stays.
constexpr std::chrono::hours kShownUntilTheEnd {24};

}  // namespace

QuitNotice::QuitNotice(QWidget &window, QuitCoordinator &quit, LanguageEnvironment &language,
                       Scheduler &scheduler)
    : QObject(&window)
    , m_window(window)
    , m_language(language)
    , m_scheduler(scheduler)
{
    connect(&quit, &QuitCoordinator::waitingForFileWork, this, &QuitNotice::show);
}

void QuitNotice::show(const LocalizedText &notice)
{
    if (!m_toast) {
        m_toast = new Toast(m_scheduler, &m_window, kShownUntilTheEnd);
        // The filter is installed only together with the toast, so a resize before the first
        // notice never reaches place while m_toast is null.
        m_window.installEventFilter(this);
    }
    m_toast->showMessage(m_language.text(notice));
    place();
    m_toast->raise();
}

void QuitNotice::place()
{
    m_toast->standIn(QRect(0, 0, m_window.width(), m_window.height() - Metrics::toastBottomInset));
}

bool QuitNotice::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &m_window && event->type() == QEvent::Resize)
        place();
    return QObject::eventFilter(watched, event);
}
