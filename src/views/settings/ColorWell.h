#pragma once

#include <QAbstractButton>
#include <QColor>

#include <functional>
#include <optional>

class SharedColorPanel;

// A swatch of one colour that opens the shared colour panel for itself when
// clicked; the colours picked there go to onPick. Without a colour it shows
// the clear colour (a crossed, empty swatch).
class ColorWell final : public QAbstractButton {
    Q_OBJECT
public:
    ColorWell(SharedColorPanel &panel, QWidget *parent = nullptr);

    const std::optional<QColor> &color() const { return m_color; }
    // Shows the colour; the panel follows while it works for this well.
    void setColor(const std::optional<QColor> &color);

    std::function<void(const QColor &)> onPick;

    QSize sizeHint() const override { return {38, 22}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    SharedColorPanel &m_panel;
    std::optional<QColor> m_color;
};
