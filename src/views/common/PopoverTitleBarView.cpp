/*
 * Shows a tinted symbol beside a bold plain-text title in an inset row. The symbol's pixmap is
 * rebuilt whenever the image name or the palette changes, since its colour comes from the palette.
 * The title is only stored in its label.
 */
#include "views/common/PopoverTitleBarView.h"

#include "views/common/Metrics.h"
#include "views/common/Style.h"
#include "views/common/SymbolIcons.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>

PopoverTitleBarView::PopoverTitleBarView(const QString &systemImage, const QString &title,
                                         QWidget *parent)
    : QWidget(parent)
    , m_systemImage(systemImage)
    , m_symbol(new QLabel(this))
    , m_title(new QLabel(title, this))
{
    setFocusPolicy(Qt::NoFocus);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setFont(Style::headline());
    m_title->setObjectName(QStringLiteral("title"));
    m_symbol->setObjectName(QStringLiteral("symbol"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(Metrics::titleBarInsets);
    row->setSpacing(6);
    row->addWidget(m_symbol);
    row->addWidget(m_title);
    row->addStretch();
    // Draws the first symbol. After this, it is redrawn only on setSystemImage or on a palette
    // change.
    updateSymbol();
}

void PopoverTitleBarView::setSystemImage(const QString &systemImage)
{
    m_systemImage = systemImage;
    updateSymbol();
}

void PopoverTitleBarView::setTitle(const QString &title)
{
    m_title->setText(title);
}

QString PopoverTitleBarView::title() const
{
    return m_title->text();
}

void PopoverTitleBarView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The symbol's tint comes from the palette, so a new palette needs a new pixmap.
    if (event->type() == QEvent::PaletteChange)
        updateSymbol();
}

void PopoverTitleBarView::updateSymbol()
{
    // The symbol takes the callout text's height, so it sits level with the title.
    const int size = QFontMetrics(Style::callout()).height();
    m_symbol->setPixmap(
        SymbolIcons::pixmap(m_systemImage, size, Style::secondary(palette()), devicePixelRatioF()));
}
