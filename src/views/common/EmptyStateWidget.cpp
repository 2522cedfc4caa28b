/*
 * A centred column of symbol, title, description and a row of buttons. setContent fills in the
 * texts and the symbol, and the symbol is redrawn in the palette's secondary colour whenever the
 * palette changes. The buttons are the widget's direct QPushButton children, so clearActions and
 * actionButtons find them without keeping a list.
 */
#include "views/common/EmptyStateWidget.h"

#include "views/common/Style.h"
#include "views/common/SymbolIcons.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kSymbolSize = 40;

}  // namespace

EmptyStateWidget::EmptyStateWidget(QWidget *parent)
    : QWidget(parent)
    , m_symbolLabel(new QLabel(this))
    , m_title(new QLabel(this))
    , m_description(new QLabel(this))
    , m_actions(new QHBoxLayout)
{
    m_symbolLabel->setAlignment(Qt::AlignCenter);
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setFont(Style::title3());
    m_title->setWordWrap(true);
    m_description->setAlignment(Qt::AlignCenter);
    m_description->setWordWrap(true);
    m_description->setObjectName(QStringLiteral("description"));
    m_title->setObjectName(QStringLiteral("title"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(8);
    // The stretches above and below keep the content vertically centred when the widget is taller
    // than it needs to be.
    layout->addStretch();
    layout->addWidget(m_symbolLabel);
    layout->addWidget(m_title);
    layout->addWidget(m_description);
    // Two stretches with nothing between them yet: addAction puts each button before the last one,
    // so the buttons sit centred between the two.
    m_actions->addStretch();
    m_actions->addStretch();
    layout->addSpacing(4);
    layout->addLayout(m_actions);
    layout->addStretch();
    setMaximumWidth(420);
}

void EmptyStateWidget::setContent(const QString &symbol, const QString &title,
                                  const QString &description)
{
    m_symbol = symbol;
    m_title->setText(title);
    m_description->setText(description);
    // An empty description is hidden, so it adds no space under the title.
    m_description->setVisible(!description.isEmpty());
    updateSymbol();
}

void EmptyStateWidget::clearActions()
{
    // Deleting a button also takes it out of the layout, and the stretches, which are not widgets,
    // stay.
    for (QPushButton *button : actionButtons())
        delete button;
}

QPushButton *EmptyStateWidget::addAction(const QString &text, std::function<void()> action)
{
    auto *button = new QPushButton(text, this);
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, [action = std::move(action)] { action(); });
    // Index count() - 1 is the trailing stretch, so a new button goes in after any earlier button
    // and before that stretch.
    m_actions->insertWidget(m_actions->count() - 1, button);
    return button;
}

void EmptyStateWidget::placeCentered(const QRect &area)
{
    // As wide as it may be, and as high as its wrapped texts need at that
    // width: a size hint's width would wrap the title needlessly, and its
    // height cut a description that wraps more than the hint expected.
    const int width = std::min(area.width(), maximumWidth());
    // For example, an area 800 wide with a maximum width of 420 gives a width of 420 and the
    // height the layout needs at 420, capped at the area's height.
    const int height = std::min(area.height(), layout()->totalHeightForWidth(width));
    setGeometry(
        QRect(area.center().x() - width / 2, area.center().y() - height / 2, width, height));
}

QString EmptyStateWidget::title() const
{
    return m_title->text();
}

QString EmptyStateWidget::description() const
{
    return m_description->text();
}

QList<QPushButton *> EmptyStateWidget::actionButtons() const
{
    return findChildren<QPushButton *>(Qt::FindDirectChildrenOnly);
}

void EmptyStateWidget::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        updateSymbol();
}

void EmptyStateWidget::updateSymbol()
{
    // The description's colour and the symbol's tint both follow the palette, so a theme switch
    // repaints them.
    Style::setTextColor(*m_description, Style::secondary(palette()));
    m_symbolLabel->setPixmap(SymbolIcons::pixmap(m_symbol, kSymbolSize, Style::secondary(palette()),
                                                 devicePixelRatioF()));
}
