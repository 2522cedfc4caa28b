#include "views/browser/PaneToasts.h"

#include "services/language/LanguageEnvironment.h"
#include "views/browser/ContentView.h"
#include "views/common/Metrics.h"
#include "views/common/Toast.h"

#include <QVBoxLayout>

#include <functional>

namespace {

constexpr int kSpacing = 8;
// A sentence with a name in it takes longer to read than "Path copied".
constexpr std::chrono::milliseconds kNoticeDuration {4000};

}  // namespace

PaneToasts::PaneToasts(ContentView &pane, LanguageEnvironment &language, Scheduler &scheduler)
    : QWidget(&pane)
    , m_pane(pane)
    , m_language(language)
    , m_pathCopied(new Toast(scheduler, this))
    , m_bookmarkAdded(new Toast(scheduler, this))
    , m_notice(new Toast(scheduler, this, kNoticeDuration))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(kSpacing);
    stack->addWidget(m_pathCopied, 0, Qt::AlignHCenter);
    stack->addWidget(m_bookmarkAdded, 0, Qt::AlignHCenter);
    stack->addWidget(m_notice, 0, Qt::AlignHCenter);

    follow(m_pathCopied, "content.toast.pathCopied", &ContentView::pathCopiedTokenChanged,
           &ContentView::showPathCopiedChanged, &ContentView::setShowPathCopied);
    follow(m_bookmarkAdded, "content.toast.bookmarkAdded", &ContentView::bookmarkAddedTokenChanged,
           &ContentView::showBookmarkAddedChanged, &ContentView::setShowBookmarkAdded);

    connect(m_notice, &Toast::expired, this, &PaneToasts::place);
    connect(&m_language, &LanguageEnvironment::bundleChanged, this, [this] {
        m_notice->setText(m_language.text(m_noticeText));
        place();
    });

    connect(&pane, &ContentView::floatingRoomChanged, this, &PaneToasts::place);
    hide();
}

void PaneToasts::showNotice(const LocalizedText &text)
{
    m_noticeText = text;
    m_notice->showMessage(m_language.text(text));
    place();
}

void PaneToasts::follow(Toast *toast, const char *textKey, void (ContentView::*tokenChanged)(int),
                        void (ContentView::*showChanged)(bool), void (ContentView::*setShow)(bool))
{
    const QString key = QString::fromLatin1(textKey);
    const auto showAgain = [this, toast, key] {
        toast->showMessage(m_language.text(key));
        place();
    };
    // The token rises before the flag is set: a toast already on screen
    // restarts its timer, so only the newest showing hides it.
    connect(&m_pane, tokenChanged, this, showAgain);
    connect(&m_pane, showChanged, this, [this, toast, showAgain](bool show) {
        if (show && !toast->isVisible())
            showAgain();
        else if (!show) {
            toast->dismiss();
            place();
        }
    });
    ContentView *pane = &m_pane;
    connect(toast, &Toast::expired, this, [this, pane, setShow] {
        std::invoke(setShow, pane, false);
        place();
    });
    connect(&m_language, &LanguageEnvironment::bundleChanged, this, [this, toast, key] {
        toast->setText(m_language.text(key));
        place();
    });
}

void PaneToasts::place()
{
    const bool any = m_pathCopied->isVisibleTo(this) || m_bookmarkAdded->isVisibleTo(this)
        || m_notice->isVisibleTo(this);
    setVisible(any);
    if (!any)
        return;
    // Each toast on screen fits the pane as it is now: a narrower pane wraps
    // its text. A hidden one is left alone, since fitting a long text takes
    // several layouts on every step of a resize; it is fitted here again as
    // it next shows.
    const int limit = m_pane.width() - 2 * Metrics::toastSideInset;
    for (Toast *toast : {m_pathCopied, m_bookmarkAdded, m_notice}) {
        if (toast->isVisibleTo(this))
            toast->setWidthLimit(limit);
    }
    layout()->activate();
    adjustSize();
    move((m_pane.width() - width()) / 2, m_pane.floatingBottom() - height());
    raise();
}
