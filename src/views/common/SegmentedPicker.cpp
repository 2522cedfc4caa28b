/*
 * Draws a rounded frame split into equal segments, one per label, with the current segment filled
 * in the accent colour. Arrow keys and clicks both go through setCurrentIndex, so the range checks
 * and the change signal live in one place. The size depends on the widest label and on the font,
 * so changes to either ask the layout again.
 */
#include "views/common/SegmentedPicker.h"

#include "views/common/Style.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr qreal kRadius = 6;
constexpr int kSegmentPaddingX = 12;
constexpr int kPaddingY = 4;

}  // namespace

SegmentedPicker::SegmentedPicker(int count, QWidget *parent)
    : QWidget(parent)
    , m_labels(count)
{
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void SegmentedPicker::setOptionText(int index, const QString &text)
{
    // Out-of-range indexes and unchanged texts are ignored. A new text can change the widest
    // label, and with it the size hint.
    if (index < 0 || index >= count() || m_labels.at(index) == text)
        return;
    m_labels[index] = text;
    updateGeometry();
    update();
}

void SegmentedPicker::setCurrentIndex(int index)
{
    // No signal goes out for an index outside the options or for the one already chosen.
    if (index < 0 || index >= count() || index == m_current)
        return;
    m_current = index;
    update();
    Q_EMIT currentIndexChanged(index);
}

QSize SegmentedPicker::sizeHint() const
{
    int widest = 0;
    for (const QString &label : m_labels)
        widest = std::max(widest, fontMetrics().horizontalAdvance(label));
    // Every segment is as wide as the widest label plus its padding. For example, three labels
    // with the widest at 50 px give 3 × (50 + 24) = 222 px. The extra 2 in the height is the
    // one-pixel frame above and below.
    return {count() * (widest + 2 * kSegmentPaddingX), fontMetrics().height() + 2 * kPaddingY + 2};
}

QSize SegmentedPicker::minimumSizeHint() const
{
    return sizeHint();
}

QRectF SegmentedPicker::segment(int index) const
{
    // Inset by one pixel so the frame's line is not clipped. The segments split that frame
    // equally, so a 222 px widget gives three segments of about 73.3 px.
    const QRectF frame = QRectF(rect()).adjusted(1, 1, -1, -1);
    const qreal width = frame.width() / std::max(1, count());
    return {frame.left() + index * width, frame.top(), width, frame.height()};
}

void SegmentedPicker::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette &colors = palette();
    const bool enabled = isEnabled();
    const QRectF frame = QRectF(rect()).adjusted(1, 1, -1, -1);

    painter.setPen(QPen(Style::separator(colors), 1));
    painter.setBrush(colors.color(QPalette::Button));
    painter.drawRoundedRect(frame, kRadius, kRadius);

    if (m_current >= 0 && m_current < count()) {
        QColor chosen = Style::accent(colors);
        // When disabled, the chosen option's fill fades, and below every text takes the tertiary
        // colour.
        if (!enabled)
            chosen.setAlphaF(0.4);
        painter.setPen(Qt::NoPen);
        painter.setBrush(chosen);
        painter.drawRoundedRect(segment(m_current).adjusted(1, 1, -1, -1), kRadius - 1,
                                kRadius - 1);
    }
    for (int i = 1; i < count(); ++i) {
        if (i == m_current || i - 1 == m_current)
            continue;  // no line beside the chosen option's fill
        const qreal x = segment(i).left();
        painter.setPen(QPen(Style::separator(colors), 1));
        painter.drawLine(QPointF(x, frame.top() + kPaddingY),
                         QPointF(x, frame.bottom() - kPaddingY));
    }
    for (int i = 0; i < count(); ++i) {
        const QRectF cell = segment(i);
        QColor text = i == m_current ? colors.color(QPalette::HighlightedText)
                                     : colors.color(QPalette::ButtonText);
        if (!enabled)
            text = Style::tertiary(colors);
        painter.setPen(text);
        painter.drawText(
            cell, Qt::AlignCenter,
            fontMetrics().elidedText(m_labels.at(i), Qt::ElideRight, int(cell.width()) - 4));
    }
    if (hasFocus()) {
        painter.setPen(QPen(Style::accent(colors), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(frame, kRadius, kRadius);
    }
}

void SegmentedPicker::keyPressEvent(QKeyEvent *event)
{
    // Left and Right follow what is seen on screen, so in a right-to-left layout Left steps to the
    // next index.
    const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
    switch (event->key()) {
    case Qt::Key_Left:
        setCurrentIndex(std::max(0, m_current + (rightToLeft ? 1 : -1)));
        break;
    case Qt::Key_Right:
        setCurrentIndex(std::min(count() - 1, m_current + (rightToLeft ? -1 : 1)));
        break;
    // Up and Down step the choices as in a pop-up list, and stay here at the
    // ends rather than scroll what the picker sits in.
    case Qt::Key_Up:
        setCurrentIndex(std::max(0, m_current - 1));
        break;
    case Qt::Key_Down:
        setCurrentIndex(std::min(count() - 1, m_current + 1));
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    // Accepted even when the choice is already at an end and nothing changed, so the key does not
    // reach the parent.
    event->accept();
}

void SegmentedPicker::mousePressEvent(QMouseEvent *event)
{
    for (int i = 0; i < count(); ++i) {
        if (segment(i).contains(event->position())) {
            // Clicking a segment also takes the focus. A press on the frame's one-pixel border
            // matches no segment and falls through to QWidget.
            setFocus(Qt::MouseFocusReason);
            setCurrentIndex(i);
            event->accept();
            return;
        }
    }
    QWidget::mousePressEvent(event);
}

void SegmentedPicker::changeEvent(QEvent *event)
{
    // sizeHint measures with the widget's font, so a new font changes the size it asks for.
    if (event->type() == QEvent::FontChange)
        updateGeometry();
    QWidget::changeEvent(event);
}
