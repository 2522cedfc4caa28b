#pragma once

#include "model/settings/ViewOptions.h"

#include <QWidget>

class QLabel;

// One choice of the view-options popover: a check mark column, the label.
// Chosen rows have an accent wash behind them and show the check mark; the
// row under the keyboard cursor has an accent ring. A click anywhere on the
// row reports it; the popover decides what follows.
class ViewOptionsRowView final : public QWidget {
    Q_OBJECT
public:
    ViewOptionsRowView(const ViewOptionsRow &row, QWidget *parent = nullptr);

    const ViewOptionsRow &row() const { return m_row; }
    void setLabel(const QString &label);
    QString label() const;
    void setChosen(bool chosen);
    bool isChosen() const { return m_chosen; }
    void setUnderCursor(bool underCursor);
    bool isUnderCursor() const { return m_underCursor; }

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void updateCheck();

    ViewOptionsRow m_row;
    QLabel *m_check;
    QLabel *m_label;
    bool m_chosen = false;
    bool m_underCursor = false;
};
