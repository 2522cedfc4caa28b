/*
 * Paints a one-colour swatch button. On click it opens the shared panel for this well, seeded with
 * the well's colour or with white when it has none. onPick is looked up at each pick, so it can be
 * set after construction.
 */
#include "views/settings/ColorWell.h"

#include "views/settings/SharedColorPanel.h"

#include <QPainter>

ColorWell::ColorWell(SharedColorPanel &panel, QWidget *parent)
    : QAbstractButton(parent)
    , m_panel(panel)
{
    setCursor(Qt::PointingHandCursor);
    connect(this, &QAbstractButton::clicked, this, [this] {
        m_panel.open(m_color.value_or(QColor(Qt::white)), this, [this](const QColor &picked) {
            if (onPick)
                onPick(picked);
        });
    });
}

void ColorWell::setColor(const std::optional<QColor> &color)
{
    if (color == m_color)
        return;
    m_color = color;
    // The panel follows only while this well owns it. Clearing the colour leaves the panel on its
    // last colour.
    if (m_panel.owner() == this && color)
        m_panel.showColor(*color);
    update();
}

void ColorWell::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The inset keeps the antialiased one-pixel edge inside the widget.
    const QRectF frame = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    const QColor edge = palette().color(QPalette::Mid);
    painter.setPen(QPen(hasFocus() ? palette().color(QPalette::Highlight) : edge, 1));
    painter.setBrush(m_color ? QBrush(*m_color) : Qt::NoBrush);
    painter.drawRoundedRect(frame, 4, 4);
    if (!m_color) {
        painter.setPen(QPen(edge, 1));
        painter.drawLine(frame.bottomLeft(), frame.topRight());
    }
}
