/*
 * Draws one row of the sidebar's tab list: a symbol, a title elided in the middle, and a close
 * button, all set by show() for whichever tab the row stands for now. Clicks, close requests and
 * context menus go out as signals carrying the row's index. Hover, drag-over and drops go to the
 * owning SidebarTabView by tab id, and show() receives the hover and drop-line flags to paint. A
 * press becomes a click only if it is released inside the row with no drag in between. Moving past
 * the start distance begins a move drag that carries the tab's dragText as plain text.
 */
#include "views/shell/SidebarTabRow.h"

#include "views/common/Style.h"
#include "views/common/SymbolIcons.h"
#include "views/shell/SidebarTabView.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QToolButton>

SidebarTabRow::SidebarTabRow(SidebarTabView &sidebar, QWidget *parent)
    : QWidget(parent)
    , m_sidebar(sidebar)
    , m_icon(new QLabel(this))
    , m_title(new QLabel(this))
    , m_close(new QToolButton(this))
{
    setAcceptDrops(true);
    setAttribute(Qt::WA_Hover);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 7, 10, 7);
    layout->setSpacing(6);
    m_icon->setFixedWidth(16);
    layout->addWidget(m_icon);
    m_title->setTextFormat(Qt::PlainText);
    // With an ignored horizontal policy, a long title never widens the row; the text is elided to
    // the label's width instead.
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Watching the label's resizes lets the title be elided again whenever its width changes.
    m_title->installEventFilter(this);
    layout->addWidget(m_title, 1);
    m_close->setAutoRaise(true);
    // The close button takes no focus, so keyboard focus stays where it was.
    m_close->setFocusPolicy(Qt::NoFocus);
    m_close->setFixedSize(14, 14);
    layout->addWidget(m_close);
    // Sends the index the row holds at the moment of the click, which show() may have changed
    // since the row was built.
    connect(m_close, &QToolButton::clicked, this, [this] { Q_EMIT closeRequested(m_index); });
}

void SidebarTabRow::show(const QUuid &id, qsizetype index, const QString &title,
                         const QString &folder, bool pinned, bool active, bool hovered,
                         bool closeVisible, bool dropLine)
{
    // Rows are reused for different tabs, so every field is replaced on each call.
    m_id = id;
    m_index = index;
    m_pinned = pinned;
    m_active = active;
    m_hovered = hovered;
    m_dropLine = dropLine;
    const QPalette &colors = palette();
    const QColor tint = active ? Style::accent(colors) : Style::secondary(colors);
    // A pinned tab shows the pin whatever its folder; otherwise the root folder "/" gets the drive
    // symbol and any other folder the folder symbol.
    m_symbol = pinned                  ? QStringLiteral("pin.fill")
        : folder == QLatin1String("/") ? QStringLiteral("externaldrive")
                                       : QStringLiteral("folder.fill");
    // The pixmap is drawn at the widget's device pixel ratio, so it stays sharp on high-density
    // screens.
    m_icon->setPixmap(SymbolIcons::pixmap(m_symbol, 12, tint, devicePixelRatioF()));
    // One step under the body text, as the desktop sizes it: a fixed point
    // size is a third larger on Linux than where it was chosen and cuts the
    // bold title of the active tab.
    QFont font = Style::callout();
    font.setWeight(active ? QFont::DemiBold : QFont::Normal);
    m_title->setFont(font);
    Style::setTextColor(*m_title,
                        active ? colors.color(QPalette::WindowText) : Style::secondary(colors));
    m_fullTitle = title;
    elideTitle();
    setToolTip(folder);
    m_close->setIcon(SymbolIcons::icon(QStringLiteral("xmark"), Style::secondary(colors), 9));
    m_close->setVisible(closeVisible);
    update();
}

QString SidebarTabRow::title() const
{
    return m_fullTitle;
}

void SidebarTabRow::elideTitle()
{
    // A width of at least 20 pixels is used, so a label that has no real width yet does not elide
    // the title to nothing.
    m_title->setText(QFontMetrics(m_title->font())
                         .elidedText(m_fullTitle, Qt::ElideMiddle, qMax(20, m_title->width())));
}

bool SidebarTabRow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_title && event->type() == QEvent::Resize)
        elideTitle();
    return QWidget::eventFilter(watched, event);
}

// A row selects its tab on a click, that is a press and a release with no
// drag between them: a press that goes on into a drag only moves the tab,
// and the active tab stays the one it was.
void SidebarTabRow::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // The press is only remembered and accepted, so the move and release events come to this row;
    // selection waits for the release.
    m_pressPos = event->position().toPoint();
    event->accept();
}

void SidebarTabRow::mouseMoveEvent(QMouseEvent *event)
{
    // A drag needs a remembered press, the left button still held, and a Manhattan distance of at
    // least the start distance. Example: with a distance of 10, a move of (6, 5) sums to 11 and
    // starts the drag.
    if (!m_pressPos || !(event->buttons() & Qt::LeftButton)
        || (event->position().toPoint() - *m_pressPos).manhattanLength()
            < QApplication::startDragDistance())
        return;
    // Forgotten before the drag runs: the release that ends it comes back to
    // this row afterwards, which by then may show another tab.
    m_pressPos.reset();
    auto *drag = new QDrag(this);
    auto *data = new QMimeData;
    data->setText(SidebarTabView::dragText(m_id));
    drag->setMimeData(data);
    drag->setPixmap(grab());
    // exec() blocks until the drop or its cancellation. Whether the tab moves is decided in
    // dropOnRow, not here.
    drag->exec(Qt::MoveAction);
}

void SidebarTabRow::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // A click needs a press that is still remembered, which a drag has reset, and a release inside
    // the row.
    const bool isClick = m_pressPos && rect().contains(event->position().toPoint());
    m_pressPos.reset();
    if (isClick)
        Q_EMIT clicked(m_index);
}

void SidebarTabRow::enterEvent(QEnterEvent *event)
{
    m_sidebar.setHovered(m_id, true);
    QWidget::enterEvent(event);
}

void SidebarTabRow::leaveEvent(QEvent *event)
{
    m_sidebar.setHovered(m_id, false);
    QWidget::leaveEvent(event);
}

void SidebarTabRow::contextMenuEvent(QContextMenuEvent *event)
{
    // The position is sent in global coordinates, ready for placing a popup menu.
    Q_EMIT contextMenuRequested(m_index, event->globalPos());
}

void SidebarTabRow::dragEnterEvent(QDragEnterEvent *event)
{
    // Only text drags are accepted here; whether the text names a tab is decided in dropOnRow.
    if (!event->mimeData()->hasText())
        return;
    event->acceptProposedAction();
    m_sidebar.updateIndicator(m_id, true);
}

void SidebarTabRow::dragLeaveEvent(QDragLeaveEvent *)
{
    m_sidebar.updateIndicator(m_id, false);
}

void SidebarTabRow::dropEvent(QDropEvent *event)
{
    // Accepting tells the drag source that the move took place; ignoring reports no drop.
    if (m_sidebar.dropOnRow({event->mimeData()->text()}, m_id))
        event->acceptProposedAction();
    else
        event->ignore();
}

void SidebarTabRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QColor fill = Qt::transparent;
    // The active fill is the accent at 15% opacity, and it wins over hover, which is the window
    // text colour at 6% opacity.
    if (m_active) {
        fill = Style::accent(palette());
        fill.setAlphaF(0.15f);
    } else if (m_hovered) {
        fill = palette().color(QPalette::WindowText);
        fill.setAlphaF(0.06f);
    }
    painter.fillRect(rect(), fill);
    // The drop line is a 2-pixel accent bar along the row's top edge, painted over the fill.
    if (m_dropLine)
        painter.fillRect(QRect(0, 0, width(), 2), Style::accent(palette()));
}
