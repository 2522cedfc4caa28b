/*
 * One selectable line of the view-options popover: a fixed-width column holding a check-mark
 * pixmap or nothing, then the text label. setChosen and setUnderCursor store a flag and repaint
 * only when it changes. paintEvent draws a translucent accent wash when chosen and a rounded
 * accent ring under the cursor, behind the child labels. updateCheck rebuilds the pixmap whenever
 * the chosen flag or the palette changes. Left presses emit clicked and are consumed.
 */
#include "views/popovers/ViewOptionsRowView.h"

#include "views/common/Metrics.h"
#include "views/common/Style.h"
#include "views/common/SymbolIcons.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kCheckColumn = 14;
constexpr qreal kRingWidth = 2;
constexpr qreal kRingInset = 4;
constexpr qreal kRingRadius = 5;

}  // namespace

ViewOptionsRowView::ViewOptionsRowView(const ViewOptionsRow &row, QWidget *parent)
    : QWidget(parent)
    , m_row(row)
    , m_check(new QLabel(this))
    , m_label(new QLabel(this))
{
    setFocusPolicy(Qt::NoFocus);
    m_check->setFixedWidth(kCheckColumn);
    m_check->setAlignment(Qt::AlignCenter);
    m_label->setTextFormat(Qt::PlainText);
    auto *line = new QHBoxLayout(this);
    line->setContentsMargins(Metrics::rowInsetX, 5, Metrics::rowInsetX, 5);
    line->setSpacing(8);
    line->addWidget(m_check);
    line->addWidget(m_label);
    line->addStretch();
    updateCheck();
}

void ViewOptionsRowView::setLabel(const QString &label)
{
    m_label->setText(label);
}

QString ViewOptionsRowView::label() const
{
    return m_label->text();
}

void ViewOptionsRowView::setChosen(bool chosen)
{
    if (chosen == m_chosen)
        return;
    m_chosen = chosen;
    updateCheck();
    update();
}

void ViewOptionsRowView::setUnderCursor(bool underCursor)
{
    if (underCursor == m_underCursor)
        return;
    m_underCursor = underCursor;
    update();
}

void ViewOptionsRowView::updateCheck()
{
    // The column keeps its width when empty, so labels stay aligned.
    QFont font = Style::caption();
    font.setWeight(QFont::DemiBold);
    // The mark's size is one line of the demi-bold caption font. It is rendered at the device
    // pixel ratio, so it stays sharp on high-DPI screens.
    const int size = QFontMetrics(font).height();
    m_check->setPixmap(m_chosen ? SymbolIcons::pixmap(QStringLiteral("checkmark"), size,
                                                      palette().color(QPalette::WindowText),
                                                      devicePixelRatioF())
                                : QPixmap());
}

void ViewOptionsRowView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor accent = Style::accent(palette());
    if (m_chosen) {
        QColor wash = accent;
        wash.setAlphaF(0.15);
        painter.fillRect(rect(), wash);
    }
    if (m_underCursor) {
        // Stroked inside its edge: the ring's outer edge is the inset rect.
        const qreal half = kRingWidth / 2;
        const QRectF ring
            = QRectF(rect()).adjusted(kRingInset + half, half, -kRingInset - half, -half);
        painter.setPen(QPen(accent, kRingWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(ring, kRingRadius - half, kRingRadius - half);
    }
}

void ViewOptionsRowView::mousePressEvent(QMouseEvent *event)
{
    // Only the left button emits clicked; other buttons get QWidget's default handling.
    if (event->button() == Qt::LeftButton) {
        Q_EMIT clicked();
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void ViewOptionsRowView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // A palette change can alter WindowText, the colour the check mark was drawn in, so the mark
    // is redrawn.
    if (event->type() == QEvent::PaletteChange)
        updateCheck();
}
