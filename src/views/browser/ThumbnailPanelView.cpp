/*
 * Builds the thumbnail side panel from two stacked pages: one for a single item (image box, broken
 * name, a grid of info rows) and a placeholder for several items or none. Navigator signals,
 * showing and palette changes funnel into refresh or showContent, which rebuild what is shown from
 * the navigator. refresh also restarts a thumbnail load, but only when the item's path-and-date
 * key changed. The load waits a settle delay and then asks the model, whose image and url signals
 * repaint the box through shownImage. The left-edge handle is filtered here to turn drags into
 * proposed widths and to hold at most one override cursor.
 */
#include "views/browser/ThumbnailPanelView.h"

#include "model/basics/DateText.h"
#include "services/language/LanguageEnvironment.h"
#include "services/scheduling/Scheduler.h"
#include "state/navigation/Navigator.h"
#include "state/thumbnails/ThumbnailPanelModel.h"
#include "views/common/ElidedLines.h"
#include "views/common/FileTypeIcons.h"
#include "views/common/KindText.h"
#include "views/common/SizeText.h"
#include "views/common/Style.h"
#include "views/common/SymbolIcons.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Margin around the panel's column; imageSide subtracts it twice, so a shown width of 280 gives an
// image side of 280 − 32 = 248.
constexpr int kInset = 16;
// showName breaks the name into at most this many lines.
constexpr int kNameLines = 3;
// Width of the strip at the panel's left edge that serves as the resize handle.
constexpr int kHandleWidth = 6;
// Pixel side of the stack symbol on the placeholder page.
constexpr int kPlaceholderSymbol = 40;

// The colour is taken from the label's current palette at call time, so changeEvent calls this
// again for the placeholder text.
void setSecondary(QLabel *label)
{
    Style::setTextColor(*label, Style::secondary(label->palette()));
}

}  // namespace

// The thumbnail, fitted inside a square of at most the image side, centred in
// the panel's width; a clear square of the same size while there is none, so
// the rows below keep their place.
class ThumbnailPanelView::ImageBox final : public QWidget {
public:
    explicit ImageBox(QWidget *parent)
        : QWidget(parent)
    {
        // Expands across but has a fixed height, which setSide sets to the square's side.
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    void setSide(int side)
    {
        m_side = side;
        setFixedHeight(side);
        update();
    }
    void setImage(const QImage &image)
    {
        m_image = image;
        update();
    }
    // The symbol drawn while there is no picture (a text file, a folder);
    // empty for none.
    void setFallbackSymbol(const QString &symbol)
    {
        // Skips the repaint for an unchanged symbol, since showContent sets it on every refresh.
        if (symbol == m_fallbackSymbol)
            return;
        m_fallbackSymbol = symbol;
        update();
    }
    const QString &fallbackSymbol() const { return m_fallbackSymbol; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // The square shrinks when the box is narrower than the side: side 248 in a 200-wide box
        // gives a 200 square at x 0, while in a 300-wide box it stays 248 and sits at x 26.
        const int side = std::min(m_side, width());
        const QRect box((width() - side) / 2, 0, side, side);
        if (m_image.isNull()) {
            if (m_fallbackSymbol.isEmpty())
                return;
            // The symbol is half the square and centred in it; a 248 square gives a 124 symbol
            // drawn 62 up and left of the centre.
            const int symbolSide = side / 2;
            QPainter(this).drawPixmap(
                box.center().x() - symbolSide / 2, box.center().y() - symbolSide / 2,
                SymbolIcons::pixmap(m_fallbackSymbol, symbolSide, Style::tertiary(palette()),
                                    devicePixelRatioF()));
            return;
        }
        // Fitted keeping its aspect ratio and then centred in the square: a 400×200 image in a 248
        // square becomes 248×124, placed 62 below the top.
        QSizeF fitted = QSizeF(m_image.size()).scaled(box.size(), Qt::KeepAspectRatio);
        const QRectF target(box.left() + (side - fitted.width()) / 2,
                            box.top() + (side - fitted.height()) / 2, fitted.width(),
                            fitted.height());
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, m_image);
    }

private:
    int m_side = 0;
    QImage m_image;
    QString m_fallbackSymbol;
};

ThumbnailPanelView::ThumbnailPanelView(LanguageEnvironment &language, Scheduler &scheduler,
                                       std::unique_ptr<ThumbnailLoading> loader, QWidget *parent)
    : QWidget(parent)
    , m_language(language)
    , m_scheduler(scheduler)
    , m_model(std::make_unique<ThumbnailPanelModel>(std::move(loader)))
    , m_pages(new QStackedWidget(this))
    , m_image(new ImageBox(this))
    , m_name(new QLabel(this))
    , m_info(new QWidget(this))
    , m_placeholderSymbol(new QLabel(this))
    , m_placeholderText(new QLabel(this))
    , m_handle(new QWidget(this))
{
    // Outer column: the pages at the top and a stretch below, so the pages keep their natural
    // height.
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(kInset, kInset, kInset, kInset);
    column->setSpacing(12);
    column->addWidget(m_pages);
    column->addStretch();

    auto *itemPage = new QWidget(m_pages);
    auto *itemColumn = new QVBoxLayout(itemPage);
    itemColumn->setContentsMargins(0, 0, 0, 0);
    itemColumn->setSpacing(12);
    itemColumn->addWidget(m_image);
    auto *rows = new QVBoxLayout;
    rows->setSpacing(6);
    m_name->setFont(Style::headline());
    // No wrapping by the label; showName inserts its own line breaks.
    m_name->setWordWrap(false);
    m_name->setTextFormat(Qt::PlainText);
    m_name->setTextInteractionFlags(Qt::TextSelectableByMouse);
    rows->addWidget(m_name);
    // The grid is owned by m_info; showContent and infoRows reach it again through
    // m_info->layout().
    auto *grid = new QGridLayout(m_info);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    rows->addWidget(m_info);
    itemColumn->addLayout(rows);
    itemColumn->addStretch();

    auto *placeholderPage = new QWidget(m_pages);
    auto *placeholderColumn = new QVBoxLayout(placeholderPage);
    // The placeholder content starts 40 pixels below the top.
    placeholderColumn->setContentsMargins(0, 40, 0, 0);
    placeholderColumn->setSpacing(8);
    m_placeholderSymbol->setAlignment(Qt::AlignCenter);
    m_placeholderText->setAlignment(Qt::AlignCenter);
    m_placeholderText->setWordWrap(true);
    setSecondary(m_placeholderText);
    placeholderColumn->addWidget(m_placeholderSymbol);
    placeholderColumn->addWidget(m_placeholderText);
    placeholderColumn->addStretch();

    // The order fixes the indices: 0 is the item page and 1 the placeholder, which showContent and
    // isShowingPlaceholder use by number.
    m_pages->addWidget(itemPage);
    m_pages->addWidget(placeholderPage);

    // The handle itself keeps the arrow cursor; the resize cursor comes from updateResizeCursor's
    // application-wide override, which also holds while a drag leaves the strip.
    m_handle->setCursor(Qt::ArrowCursor);
    // Mouse tracking delivers moves with no button held; the filter ignores those while no press
    // is recorded.
    m_handle->setMouseTracking(true);
    m_handle->setAttribute(Qt::WA_Hover);
    m_handle->installEventFilter(this);

    // Both signals repaint through shownImage, so an image arriving for a url the panel has
    // already moved past is shown as none.
    connect(m_model.get(), &ThumbnailPanelModel::imageChanged, this,
            [this] { m_image->setImage(shownImage()); });
    connect(m_model.get(), &ThumbnailPanelModel::urlChanged, this,
            [this] { m_image->setImage(shownImage()); });
    // A language change only relabels through showContent; no load is restarted.
    connect(&m_language, &LanguageEnvironment::bundleChanged, this,
            &ThumbnailPanelView::showContent);
    // Applies the default width of 280 before the first refresh.
    setWidth(m_width);
    refresh();
}

ThumbnailPanelView::~ThumbnailPanelView()
{
    // Clearing both flags lets updateResizeCursor pop this panel's override cursor, if pushed, so
    // it does not outlive the panel.
    m_isHoveringHandle = false;
    m_isDragging = false;
    updateResizeCursor();
}

// --- Inputs ---------------------------------------------------------------------

void ThumbnailPanelView::setNavigator(Navigator *navigator)
{
    if (navigator == m_navigator)
        return;
    // The old navigator's connections go first, so signals from a previous tab no longer refresh
    // this panel.
    for (const QMetaObject::Connection &connection : std::as_const(m_navigatorConnections))
        disconnect(connection);
    m_navigatorConnections.clear();
    m_navigator = navigator;
    if (navigator) {
        m_navigatorConnections << connect(&navigator->view(),
                                          &ViewSelection::storedSelectedItemIDChanged, this,
                                          &ThumbnailPanelView::refresh);
        m_navigatorConnections << connect(&navigator->view(), &ViewSelection::selectionIDsChanged,
                                          this, &ThumbnailPanelView::refresh);
        m_navigatorConnections << connect(navigator, &Navigator::itemsChanged, this,
                                          &ThumbnailPanelView::refresh);
        // Queued, so refresh runs after destruction has finished, when the QPointer m_navigator
        // already reads null and the panel shows the empty content.
        m_navigatorConnections << connect(navigator, &QObject::destroyed, this,
                                          &ThumbnailPanelView::refresh, Qt::QueuedConnection);
    }
    // Runs for a null navigator too, which turns the panel to the empty placeholder.
    refresh();
}

void ThumbnailPanelView::setWidth(double width)
{
    m_width = width;
    // The fixed width is the clamped width rounded, while m_width keeps the unclamped value the
    // window sent.
    setFixedWidth(int(std::lround(displayedWidth(width))));
    m_image->setSide(int(std::lround(imageSide(width))));
    // Broken again from the full name, since m_name holds only the lines broken for the old width.
    if (!m_fullName.isEmpty())
        showName(m_fullName);
    // The handle spans the full height along the left edge; resizeEvent keeps it that way when the
    // height changes.
    m_handle->setGeometry(0, 0, kHandleWidth, height());
}

double ThumbnailPanelView::displayedWidth(double width)
{
    return ThumbnailPanelWidth::clamped(width);
}

double ThumbnailPanelView::imageSide(double width)
{
    return displayedWidth(width) - 2 * kInset;
}

// --- Content --------------------------------------------------------------------

ThumbnailPanelContent ThumbnailPanelView::currentContent() const
{
    // Without a navigator, as after its tab closed, the content is empty.
    if (!m_navigator)
        return ThumbnailPanelContent::empty();
    // Whether one item, several or none is shown is decided by thumbnailPanelContent from the
    // items, the number of selected ids and the stored cursor item.
    return thumbnailPanelContent(m_navigator->items(), m_navigator->view().selectionIDs().size(),
                                 m_navigator->view().storedSelectedItemID());
}

std::optional<FileItem> ThumbnailPanelView::shownItem() const
{
    return currentContent().item();
}

ThumbnailPanelView::ThumbnailKey ThumbnailPanelView::thumbnailKey() const
{
    const std::optional<FileItem> item = shownItem();
    if (!item)
        return {};
    // Path and modification date together, so a file rewritten in place gets a new key and is read
    // again.
    return {item->url, item->modificationDate};
}

QImage ThumbnailPanelView::shownImage() const
{
    const std::optional<FileItem> item = shownItem();
    const std::optional<QString> url = item ? std::optional(item->url) : std::nullopt;
    // The model's image counts only when its url matches the shown item's; an image read for
    // another item yields a null image.
    if (m_model->image().isNull() || m_model->url() != url)
        return {};
    return m_model->image();
}

void ThumbnailPanelView::refresh()
{
    // Content first, then the load, which compares keys and may start a new one.
    showContent();
    restartLoadWhenKeyChanged();
}

void ThumbnailPanelView::showContent()
{
    const ThumbnailPanelContent content = currentContent();
    // Reset here as well, so switching items never leaves the previous item's picture on screen
    // while the new one loads.
    m_image->setImage(shownImage());
    m_image->setFallbackSymbol(content.item() ? fileKindSymbol(
                                   fileKindOf(content.item()->name, content.item()->isDirectory))
                                              : QString());
    if (const std::optional<FileItem> &item = content.item()) {
        m_pages->setCurrentIndex(0);
        showName(item->name);
        auto *grid = static_cast<QGridLayout *>(m_info->layout());
        // The info rows are rebuilt: each layout item's widget is deleted, then the item itself.
        while (QLayoutItem *old = grid->takeAt(0)) {
            delete old->widget();
            delete old;
        }
        addInfoRow(QStringLiteral("thumbnailPanel.kind"), kindText(m_language, item->kind));
        // A size row only for a file with a known size; folders never show one.
        if (!item->isDirectory && item->size) {
            addInfoRow(QStringLiteral("thumbnailPanel.size"), sizeText(m_language, *item->size));
        }
        // A date row only when the item has a modification date.
        if (item->modificationDate) {
            addInfoRow(QStringLiteral("thumbnailPanel.modified"),
                       dateText(*item->modificationDate));
        }
        return;
    }
    m_pages->setCurrentIndex(1);
    // Several selected items: the stack symbol and the count, filled into the localized text with
    // arg.
    if (content.kind() == ThumbnailPanelContent::Case::multiple) {
        m_placeholderSymbolName = QStringLiteral("square.stack");
        m_placeholderText->setText(
            m_language.text(QStringLiteral("thumbnailPanel.multiple")).arg(content.count()));
    } else {
        // Otherwise the empty message, without a symbol.
        m_placeholderSymbolName.clear();
        m_placeholderText->setText(m_language.text(QStringLiteral("thumbnailPanel.empty")));
    }
    // Hidden when there is no symbol, so it takes no room above the text.
    m_placeholderSymbol->setVisible(!m_placeholderSymbolName.isEmpty());
    // Drawn at the screen's pixel ratio and in the current secondary colour, which is why a
    // palette change reruns showContent.
    m_placeholderSymbol->setPixmap(
        m_placeholderSymbolName.isEmpty()
            ? QPixmap()
            : SymbolIcons::pixmap(m_placeholderSymbolName, kPlaceholderSymbol,
                                  Style::secondary(palette()), devicePixelRatioF()));
}

void ThumbnailPanelView::showName(const QString &name)
{
    // At most three lines, cut in the middle: a long name keeps its
    // beginning and its extension. Broken here, so the label never wraps it
    // again (a name without spaces would run past the panel's edge).
    m_fullName = name;
    // Lines fit the image side, never narrower than 1 pixel.
    const int lineWidth = std::max(1, int(imageSide(m_width)));
    m_name->setText(
        middleElidedLines(name, m_name->font(), lineWidth, kNameLines).join(QLatin1Char('\n')));
}

void ThumbnailPanelView::addInfoRow(const QString &labelKey, const QString &value)
{
    auto *grid = static_cast<QGridLayout *>(m_info->layout());
    // A new row after those in the grid: the label in column 0, the value in column 1, which
    // stretches so that long values take the remaining width.
    const int row = grid->rowCount();
    auto *label = new QLabel(m_language.text(labelKey), m_info);
    auto *text = new QLabel(value, m_info);
    for (QLabel *part : {label, text}) {
        part->setFont(Style::callout());
        part->setTextFormat(Qt::PlainText);
        part->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    setSecondary(label);
    // Only the value wraps; the label stays on one line.
    text->setWordWrap(true);
    grid->addWidget(label, row, 0);
    grid->addWidget(text, row, 1);
    grid->setColumnStretch(1, 1);
}

bool ThumbnailPanelView::isShowingPlaceholder() const
{
    return m_pages->currentIndex() == 1;
}

QString ThumbnailPanelView::placeholderText() const
{
    return isShowingPlaceholder() ? m_placeholderText->text() : QString();
}

QString ThumbnailPanelView::nameText() const
{
    // The shown lines joined back without their breaks; on the placeholder page it is empty, not
    // the stale name the label still holds.
    return isShowingPlaceholder() ? QString() : QString(m_name->text()).remove(QLatin1Char('\n'));
}

QString ThumbnailPanelView::fallbackSymbol() const
{
    return m_image->fallbackSymbol();
}

QStringList ThumbnailPanelView::nameLines() const
{
    // An empty list on the placeholder page, for the same reason as nameText.
    return isShowingPlaceholder() ? QStringList() : m_name->text().split(QLatin1Char('\n'));
}

int ThumbnailPanelView::nameWidth() const
{
    return int(imageSide(m_width));
}

QList<std::pair<QString, QString>> ThumbnailPanelView::infoRows() const
{
    QList<std::pair<QString, QString>> rows;
    if (isShowingPlaceholder())
        return rows;
    const auto *grid = static_cast<const QGridLayout *>(m_info->layout());
    // The items come in pairs, a label then its value, so item 2k is a label and 2k+1 its value;
    // an unpaired trailing item is skipped.
    for (int i = 0; i + 1 < grid->count(); i += 2) {
        rows.append({static_cast<QLabel *>(grid->itemAt(i)->widget())->text(),
                     static_cast<QLabel *>(grid->itemAt(i + 1)->widget())->text()});
    }
    return rows;
}

// --- Loading --------------------------------------------------------------------

void ThumbnailPanelView::restartLoadWhenKeyChanged()
{
    // A hidden panel starts no load; showEvent clears the key and refreshes, so the load starts
    // once the panel appears.
    if (!isVisible())
        return;
    const ThumbnailKey key = thumbnailKey();
    // The same key as the last load started means nothing to do, so repeated refreshes from
    // selection signals do not restart it.
    if (m_loadingKey == key)
        return;
    m_loadingKey = key;
    // loadThumbnail receives the stop token from m_load and checks it once the settle delay is
    // over.
    m_load.replace([this](std::stop_token stop) { return loadThumbnail(std::move(stop)); });
}

QCoro::Task<> ThumbnailPanelView::loadThumbnail(std::stop_token stop)
{
    // Held across the awaits, because the panel may be destroyed while asleep; self reports that.
    const QPointer<ThumbnailPanelView> self(this);
    // Holding an arrow key down passes over items without reading any.
    co_await m_scheduler.sleep(settleDelay, stop);
    // Stopped or gone: return before reading anything.
    if (!self || stop.stop_requested())
        co_return;
    // The item is read again after the delay, not taken from when the load started; the requested
    // side is 440 points times the pixel ratio, 880 pixels on a 2× screen.
    const std::optional<FileItem> item = shownItem();
    const std::optional<QString> url = item ? std::optional(item->url) : std::nullopt;
    // The largest panel's size: resizing the panel reads nothing again.
    const qreal side = thumbnailPoints * devicePixelRatioF();
    // Nothing of this panel is touched after the load: it may be gone.
    co_await m_model->load(url, QSizeF(side, side), stop);
}

// --- Showing --------------------------------------------------------------------

void ThumbnailPanelView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // hideEvent emptied the model, so the key is forgotten and refresh reads even the same item
    // again.
    m_loadingKey.reset();
    refresh();
}

void ThumbnailPanelView::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Hover, drag and press are dropped so that updateResizeCursor pops the override cursor while
    // the panel is hidden.
    m_isHoveringHandle = false;
    m_isDragging = false;
    m_pressAt.reset();
    updateResizeCursor();
    // Shown again, the panel reads its thumbnail afresh.
    m_loadingKey.reset();
    // The running load is replaced by a model load for no url and no size.
    m_load.replace([this](std::stop_token stop) {
        return m_model->load(std::nullopt, QSizeF(), std::move(stop));
    });
}

void ThumbnailPanelView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_handle->setGeometry(0, 0, kHandleWidth, height());
    // Raised over the other children so that the strip takes the mouse along the edge.
    m_handle->raise();
}

void ThumbnailPanelView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        // Colours were taken from the palette when labels and pixmaps were made, so both are made
        // again.
        setSecondary(m_placeholderText);
        showContent();
    }
}

// --- Resize handle --------------------------------------------------------------

bool ThumbnailPanelView::eventFilter(QObject *watched, QEvent *event)
{
    // Only the handle's events are handled here; all others go to the base class.
    if (watched != m_handle)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Enter:
        m_isHoveringHandle = true;
        updateResizeCursor();
        break;
    case QEvent::Leave:
        m_isHoveringHandle = false;
        updateResizeCursor();
        break;
    case QEvent::MouseButtonPress: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // Only the left button records the press point; a press of another button is still
        // consumed but records nothing, so the moves that follow are ignored.
        if (mouse->button() == Qt::LeftButton)
            m_pressAt = mouse->globalPosition().toPoint();
        return true;
    }
    case QEvent::MouseMove: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const QPoint at = mouse->globalPosition().toPoint();
        // Dragging begins only once the pointer leaves the pressed point; after that, every move
        // counts, even one back onto it.
        if (m_pressAt && (m_isDragging || at != *m_pressAt))
            dragChanged(at);
        return true;
    }
    case QEvent::MouseButtonRelease:
        // Ends a recorded press; a release with none recorded is still consumed.
        if (m_pressAt) {
            m_pressAt.reset();
            m_isDragging = false;
            // The pointer may have been let go outside the handle.
            m_isHoveringHandle = m_handle->rect().contains(
                m_handle->mapFromGlobal(static_cast<QMouseEvent *>(event)->globalPosition())
                    .toPoint());
            updateResizeCursor();
        }
        return true;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void ThumbnailPanelView::dragChanged(const QPoint &globalPosition)
{
    if (!m_isDragging) {
        m_isDragging = true;
        updateResizeCursor();
    }
    // The proposal is the distance from the pointer to the panel's right edge: an edge at global x
    // 1400 and a pointer at 1100 propose 300.
    const double panelMaxX = mapToGlobal(QPoint(width(), 0)).x();
    const double proposed = panelMaxX - globalPosition.x();
    // The proposal goes to thumbnailPanelDragWidth together with the shown width and the list
    // slack, and its result goes to the handler.
    const double width = thumbnailPanelDragWidth(proposed, displayedWidth(m_width), m_listSlack);
    // Without a handler a drag changes nothing, since only the window calls setWidth.
    if (m_onResize)
        m_onResize(width);
}

void ThumbnailPanelView::updateResizeCursor()
{
    // Wanted while hovering or dragging, so the cursor stays through a drag that leaves the strip.
    const bool wanted = m_isHoveringHandle || m_isDragging;
    // At most one cursor of this panel is on the application's stack.
    if (wanted && !m_cursorPushed) {
        QGuiApplication::setOverrideCursor(Qt::SizeHorCursor);
        m_cursorPushed = true;
    } else if (!wanted && m_cursorPushed) {
        QGuiApplication::restoreOverrideCursor();
        m_cursorPushed = false;
    }
}
