/*
 * A capsule-shaped bar that offers to undo. offer sets the three texts, marks it offering, shows
 * it and fades the opacity effect up to 1. withdraw clears the flag and fades down to 0. The
 * widget hides only when a fade finishes while it is not offering. So an offer made during a
 * fade-out keeps it visible, because by the time that fade ends the finished handler sees
 * m_offering set again.
 */
#include "views/popovers/UndoToast.h"

#include "views/common/Style.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>
#include <QToolButton>

namespace {

constexpr int kFadeMilliseconds = 200;

// One line of text cut in the middle to the width the row gives it.
class MiddleElidedLabel final : public QLabel {
public:
    using QLabel::QLabel;

protected:
    // The label paints its text itself, elided to the label's current width. With the Ignored
    // horizontal policy, that width can be narrower than the full text.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(rect(), Qt::AlignVCenter | Qt::AlignLeading,
                         fontMetrics().elidedText(text(), Qt::ElideMiddle, width()));
    }
};

}  // namespace

UndoToast::UndoToast(QWidget *parent)
    : QFrame(parent)
    , m_label(new MiddleElidedLabel(this))
    , m_undo(new QToolButton(this))
    , m_key(new QLabel(this))
    , m_opacity(new QGraphicsOpacityEffect(this))
    , m_fade(new QPropertyAnimation(m_opacity, "opacity", this))
{
    setFocusPolicy(Qt::NoFocus);
    const QFont callout = Style::callout();
    m_label->setFont(callout);
    m_label->setTextFormat(Qt::PlainText);
    // The row, not the message, decides the width: a long name is cut.
    m_label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_label->setMinimumHeight(m_label->fontMetrics().height());
    m_undo->setFont(callout);
    m_undo->setAutoRaise(true);
    m_undo->setFocusPolicy(Qt::NoFocus);
    m_key->setFont(callout);
    Style::setTextColor(*m_key, Style::secondary(palette()));

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(10);
    row->addWidget(m_label, 1);
    row->addWidget(m_undo);
    row->addWidget(m_key);

    // It starts fully transparent, so the first offer fades in from 0 rather than popping in.
    m_opacity->setOpacity(0);
    setGraphicsEffect(m_opacity);
    m_fade->setDuration(kFadeMilliseconds);
    connect(m_fade, &QPropertyAnimation::finished, this, [this] {
        if (!m_offering)
            hide();
    });
    connect(m_undo, &QToolButton::clicked, this, &UndoToast::undoClicked);
    hide();
}

void UndoToast::offer(const QString &message, const QString &undoTitle, const QString &key)
{
    m_label->setText(message);
    m_undo->setText(undoTitle);
    m_key->setText(key);
    m_offering = true;
    show();
    raise();
    fadeTo(1);
}

QString UndoToast::message() const
{
    return m_label->text();
}

void UndoToast::withdraw()
{
    if (!m_offering)
        return;
    m_offering = false;
    fadeTo(0);
}

void UndoToast::fadeTo(qreal opacity)
{
    // Stopping first, then starting from the effect's current opacity, lets a fade reverse where
    // it stands. For example, a withdraw at opacity 0.6 runs 0.6→0 over the full 200 ms.
    m_fade->stop();
    m_fade->setStartValue(m_opacity->opacity());
    m_fade->setEndValue(opacity);
    m_fade->start();
}

void UndoToast::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset keeps the 1-px border inside the widget. A radius of half the height
    // makes both ends fully round.
    const QRectF capsule = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor fill = palette().color(QPalette::Window);
    fill.setAlphaF(0.94);
    painter.setBrush(fill);
    painter.setPen(QPen(Style::tertiary(palette()), 1));
    painter.drawRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);
}
