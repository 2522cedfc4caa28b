#pragma once

#include "platform/preview/PreviewContent.h"
#include "platform/preview/PreviewPanel.h"

#include <memory>

class QWindow;

// The preview panel as a window of its own, painted with QPainter. It shows
// the file at the current index of its controller's list; Left and Right step
// without wrapping, Space and Escape close, and so does closing the window.
// Sizes and dates among the facts are written by `formatters`, handed in by
// the owner, which knows the interface language.
class PreviewWindow final : public PreviewPanel {
    Q_OBJECT
public:
    explicit PreviewWindow(FactFormatters formatters, QObject *parent = nullptr);
    ~PreviewWindow() override;

    bool isVisible() const override;
    PreviewPanelController *controller() const override { return m_controller; }
    void present(PreviewPanelController &controller) override;
    void reloadData() override;
    void close() override;
    void forgetController(PreviewPanelController &controller) override;
    void handleKey(const QKeyEvent &event) override;
    qsizetype currentIndex() const override { return m_index; }
    void setCurrentIndex(qsizetype index) override;

    // What the window shows now.
    const PreviewContent &content() const { return m_content; }
    QWindow *window() const;

private:
    class Canvas;
    friend class Canvas;

    void showCurrent();
    void endControl();

    FactFormatters m_formatters;
    std::unique_ptr<Canvas> m_canvas;
    PreviewPanelController *m_controller = nullptr;
    qsizetype m_index = 0;
    PreviewContent m_content;
};
