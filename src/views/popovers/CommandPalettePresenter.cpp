#include "views/popovers/CommandPalettePresenter.h"

#include "views/common/Metrics.h"
#include "views/common/Toast.h"
#include "views/popovers/CommandPaletteView.h"

#include <QEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kTopOffset = 48;

// The panel's shadow, drawn as rings of falling opacity below and around
// it: black at 0.33 towards the panel, spread over 20 pixels, 10 pixels
// down. Painted by hand because a blur effect would redraw the whole panel
// through an offscreen image on every keystroke.
class PaletteShadow final : public QWidget {
public:
    static constexpr int spread = 20;
    static constexpr int drop = 10;

    explicit PaletteShadow(QWidget *parent)
        : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    // Covers `panel` with room for the shadow.
    void follow(const QRect &panel)
    {
        setGeometry(panel.adjusted(-spread, -spread + drop, spread, spread + drop));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        const QRectF panel = QRectF(rect()).adjusted(spread, spread, -spread, -spread);
        for (int ring = spread; ring > 0; ring -= 2) {
            const qreal falloff = 1.0 - qreal(ring) / spread;
            painter.setBrush(QColor(0, 0, 0, int(255 * 0.33 * falloff * falloff / 8)));
            painter.drawRoundedRect(panel.adjusted(-ring, -ring, ring, ring), 10 + ring, 10 + ring);
        }
    }
};

}  // namespace

CommandPalettePresenter::CommandPalettePresenter(QWidget *host, CommandPaletteStore &store,
                                                 LanguageEnvironment &language,
                                                 Scheduler &scheduler, QObject *parent)
    : QObject(parent)
    , m_host(host)
    , m_store(store)
    , m_language(language)
    , m_toast(new Toast(scheduler, host))
    , m_toastRoom(
          [host] { return QRect(0, 0, host->width(), host->height() - Metrics::toastBottomInset); })
{
    m_host->installEventFilter(this);
    connect(&m_store, &CommandPaletteStore::isPresentedChanged, this,
            &CommandPalettePresenter::setPresented);
    connect(&m_store, &CommandPaletteStore::navigationErrorMessageChanged, this,
            &CommandPalettePresenter::showNavigationError);
    setPresented(m_store.isPresented());
}

CommandPalettePresenter::~CommandPalettePresenter()
{
    delete m_view;
    delete m_shadow;
}

void CommandPalettePresenter::setPresented(bool presented)
{
    if (!presented) {
        if (!m_view)
            return;
        // Deleted later: the palette may be inside its own key handler.
        m_view->hide();
        m_view->deleteLater();
        m_shadow->deleteLater();
        if (m_focusBefore)
            m_focusBefore->setFocus();
        return;
    }
    if (m_view)
        return;
    // The host window's own focus: a sheet the palette was asked for from
    // closes, and its field must not be where the keyboard returns.
    m_focusBefore = m_host->window()->focusWidget();
    CommandPaletteStore *store = &m_store;
    const CommandPaletteStore::Dispatch dispatch = [store](const KeyCommand &command) {
        if (const auto &installed = store->keyCommandDispatch(); installed && *installed)
            (*installed)(command);
    };
    m_shadow = new PaletteShadow(m_host);
    m_view = new CommandPaletteView(m_store, dispatch, m_language, m_host);
    m_view->installEventFilter(this);
    place();
    m_shadow->show();
    m_view->show();
    m_shadow->raise();
    m_view->raise();
    m_view->queryField()->setFocus();
}

void CommandPalettePresenter::place()
{
    if (!m_view)
        return;
    const QSize size = m_view->sizeHint().expandedTo(QSize(CommandPaletteView::fixedWidth, 0));
    const QRect panel(QPoint((m_host->width() - size.width()) / 2, kTopOffset), size);
    m_view->setGeometry(panel);
    static_cast<PaletteShadow *>(m_shadow.data())->follow(panel);
}

void CommandPalettePresenter::setToastRoom(std::function<QRect()> room)
{
    m_toastRoom = std::move(room);
}

void CommandPalettePresenter::toastRoomChanged()
{
    if (m_toast->isVisible())
        placeToast();
}

void CommandPalettePresenter::placeToast()
{
    m_toast->standIn(m_toastRoom());
}

void CommandPalettePresenter::showNavigationError(const std::optional<QString> &message)
{
    if (!message)
        return;
    m_toast->showMessage(*message);
    placeToast();
    // Read: the same folder chosen again must be reported again.
    m_store.clearNavigationErrorMessage();
}

bool CommandPalettePresenter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize) {
        if (watched == m_host) {
            place();
            toastRoomChanged();
        } else if (watched == m_view && m_shadow)  // its rows changed its height
            static_cast<PaletteShadow *>(m_shadow.data())->follow(m_view->geometry());
    }
    return QObject::eventFilter(watched, event);
}
