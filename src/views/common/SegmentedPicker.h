#pragma once

#include <QStringList>
#include <QWidget>

// A row of options side by side, one of them chosen, all of them visible at
// once. Left and Right, Up and Down move the choice one option (no wrap; Up
// and Down in the options' order whatever the layout direction), a click
// chooses the option under the pointer. Takes the keyboard focus as one
// control and shows it with a ring in the accent colour.
class SegmentedPicker final : public QWidget {
    Q_OBJECT
public:
    explicit SegmentedPicker(int count, QWidget *parent = nullptr);

    int count() const { return int(m_labels.size()); }
    void setOptionText(int index, const QString &text);
    QString optionText(int index) const { return m_labels.value(index); }

    int currentIndex() const { return m_current; }
    // Emits currentIndexChanged when `index` is a different option.
    void setCurrentIndex(int index);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void currentIndexChanged(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QRectF segment(int index) const;

    QStringList m_labels;
    int m_current = 0;
};
