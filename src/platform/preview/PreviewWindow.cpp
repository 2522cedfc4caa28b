/*
 * Implements the preview panel as a raster window that paints the current PreviewContent.
 * PreviewWindow holds the controller, the index and the content. showCurrent rebuilds the content
 * from the controller's path and asks the Canvas to repaint. The Canvas reads that content in
 * paintEvent and passes key presses and close requests back to its owner. Control passes through
 * present, which ends the previous controller before the new one begins, and ends through close.
 */
#include "platform/preview/PreviewWindow.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPalette>
#include <QRasterWindow>

namespace {

// The size of a new window, and also the fitting bounds while the canvas has no size yet.
constexpr QSize kDefaultSize {720, 540};
constexpr int kMargin = 16;

void paintCentered(QPainter &painter, const QRect &area, const QImage &image)
{
    if (image.isNull())
        return;
    // Never scaled up past the image's own device-independent size: a 2000x1000 image at ratio 2
    // counts as 1000x500, and in the default 688x508 area it becomes 688x344.
    const QSize size = image.deviceIndependentSize().toSize().scaled(
        area.size().boundedTo(image.deviceIndependentSize().toSize()), Qt::KeepAspectRatio);
    QRect target({}, size);
    target.moveCenter(area.center());
    painter.drawImage(target, image);
}

void paintLines(QPainter &painter, const QRect &area, const QStringList &lines)
{
    const int step = painter.fontMetrics().lineSpacing();
    int y = area.top();
    for (const QString &line : lines) {
        // Lines that would end past the area are dropped rather than clipped.
        if (y + step > area.bottom())
            break;
        painter.drawText(QRect(area.left(), y, area.width(), step),
                         Qt::AlignLeft | Qt::TextExpandTabs, line);
        y += step;
    }
}

}  // namespace

class PreviewWindow::Canvas final : public QRasterWindow {
public:
    explicit Canvas(PreviewWindow &owner)
        : m_owner(owner)
    {
        resize(kDefaultSize);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const QRect whole(QPoint(), size());
        const QRect area = whole.adjusted(kMargin, kMargin, -kMargin, -kMargin);
        painter.fillRect(whole, QGuiApplication::palette().window());
        const PreviewContent &content = m_owner.m_content;
        switch (content.kind) {
        case PreviewContent::Kind::image:
        case PreviewContent::Kind::pdfPage:
            paintCentered(painter, area, content.image);
            break;
        case PreviewContent::Kind::text:
            painter.setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
            paintLines(painter, area, content.text.split(QLatin1Char('\n')));
            break;
        case PreviewContent::Kind::facts: {
            // The icon takes the top half of the area, and the facts start one margin below it.
            const QRect iconArea(area.left(), area.top(), area.width(), area.height() / 2);
            paintCentered(painter, iconArea, content.image);
            QRect factsArea(area.left(), iconArea.bottom() + kMargin, area.width(),
                            area.bottom() - iconArea.bottom() - kMargin);
            painter.drawText(factsArea, Qt::AlignHCenter | Qt::AlignTop,
                             content.facts.join(QLatin1Char('\n')));
            break;
        }
        }
    }

    void keyPressEvent(QKeyEvent *event) override { m_owner.handleKey(*event); }

    bool event(QEvent *event) override
    {
        // The window manager's close button closes the panel like Escape does.
        if (event->type() == QEvent::Close) {
            // Ignored so the window is not closed directly; the owner's close hides it and ends
            // the controller's control.
            event->ignore();
            m_owner.close();
            return true;
        }
        return QRasterWindow::event(event);
    }

private:
    PreviewWindow &m_owner;
};

PreviewWindow::PreviewWindow(FactFormatters formatters, QObject *parent)
    : PreviewPanel(parent)
    , m_formatters(std::move(formatters))
    , m_canvas(std::make_unique<Canvas>(*this))
{ }

PreviewWindow::~PreviewWindow() = default;

QWindow *PreviewWindow::window() const
{
    return m_canvas.get();
}

bool PreviewWindow::isVisible() const
{
    return m_canvas->isVisible();
}

void PreviewWindow::present(PreviewPanelController &controller)
{
    if (m_controller != &controller) {
        // The old controller's end handler runs before the new controller's begin.
        endControl();
        m_controller = &controller;
        controller.beginPreviewPanelControl(*this);
    }
    showCurrent();
    m_canvas->show();
    m_canvas->raise();
    m_canvas->requestActivate();
}

void PreviewWindow::reloadData()
{
    showCurrent();
}

void PreviewWindow::close()
{
    m_canvas->hide();
    endControl();
}

void PreviewWindow::forgetController(PreviewPanelController &controller)
{
    if (m_controller != &controller)
        return;
    // Cleared without calling endPreviewPanelControl, since the controller is going away.
    m_controller = nullptr;
    m_canvas->hide();
}

void PreviewWindow::setCurrentIndex(qsizetype index)
{
    // Stored as given; showCurrent then reads the path at this index from the controller.
    m_index = index;
    showCurrent();
    Q_EMIT currentIndexChanged(index);
}

void PreviewWindow::endControl()
{
    // Cleared first: the controller may present again from its end handler.
    if (PreviewPanelController *previous = std::exchange(m_controller, nullptr))
        previous->endPreviewPanelControl(*this);
}

void PreviewWindow::showCurrent()
{
    // With no controller or an empty list, the content is an empty facts content and the title
    // stays unchanged.
    if (!m_controller || m_controller->numberOfPreviewItems() == 0) {
        m_content = {};
    } else {
        const QString path = m_controller->previewItemPath(m_index);
        // The bounds are in device pixels; a canvas that is not yet sized gives an empty size, and
        // the default size is used instead.
        const QSize bounds = m_canvas->size() * m_canvas->devicePixelRatio();
        m_content
            = makePreviewContent(path, bounds.isEmpty() ? kDefaultSize : bounds, m_formatters);
        // Pictures and PDF pages take the screen's ratio so paintCentered draws them at
        // device-independent size; the type icon keeps its own ratio.
        if (m_content.kind != PreviewContent::Kind::facts)
            m_content.image.setDevicePixelRatio(m_canvas->devicePixelRatio());
        // The title is the part of the path after its last '/'.
        m_canvas->setTitle(m_content.path.section(QLatin1Char('/'), -1));
    }
    m_canvas->update();
}

void PreviewWindow::handleKey(const QKeyEvent &event)
{
    if (m_controller && m_controller->handlePreviewPanelKey(*this, event))
        return;
    // Checked after the controller had its chance, so a controller can still handle keys with
    // modifiers.
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return;
    // Without a controller the count is 0, so Right never steps.
    const qsizetype count = m_controller ? m_controller->numberOfPreviewItems() : 0;
    switch (event.key()) {
    case Qt::Key_Left:
        if (m_index > 0)
            setCurrentIndex(m_index - 1);
        break;
    case Qt::Key_Right:
        if (m_index + 1 < count)
            setCurrentIndex(m_index + 1);
        break;
    case Qt::Key_Space:
    case Qt::Key_Escape:
        close();
        break;
    default:
        break;
    }
}
