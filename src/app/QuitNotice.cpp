#include "app/QuitNotice.h"

#include "app/QuitCoordinator.h"
#include "services/language/LanguageEnvironment.h"
#include "views/common/Metrics.h"
#include "views/common/Toast.h"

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
    if (!m_toast)
        m_toast = new Toast(m_scheduler, &m_window, kShownUntilTheEnd);
    m_toast->showMessage(m_language.text(notice));
    m_toast->adjustSize();
    m_toast->move((m_window.width() - m_toast->width()) / 2,
                  m_window.height() - Metrics::toastBottomInset - m_toast->height());
    m_toast->raise();
}
