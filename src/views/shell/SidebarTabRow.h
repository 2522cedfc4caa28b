#pragma once

#include <QUuid>
#include <QWidget>

#include <optional>

class QLabel;
class QToolButton;
class SidebarTabView;

// One row of the tab sidebar: the folder or pin icon, the tab's title, and
// the close button when the sidebar's rule shows it. Clicks, hover, the
// context menu and drag and drop are handed to the sidebar.
class SidebarTabRow final : public QWidget {
    Q_OBJECT
public:
    SidebarTabRow(SidebarTabView &sidebar, QWidget *parent = nullptr);

    // Redraws the row for the tab at `index` of the sidebar's state.
    void show(const QUuid &id, qsizetype index, const QString &title, const QString &folder,
              bool pinned, bool active, bool hovered, bool closeVisible, bool dropLine);

    QUuid tabID() const { return m_id; }
    qsizetype index() const { return m_index; }
    bool isPinned() const { return m_pinned; }
    QString title() const;
    QString symbol() const { return m_symbol; }
    QToolButton *closeButton() const { return m_close; }

Q_SIGNALS:
    // The left button went down and came up on the row with no drag between.
    void clicked(qsizetype index);
    void closeRequested(qsizetype index);
    void contextMenuRequested(qsizetype index, const QPoint &globalPos);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Fits the full title into the label's current width; again whenever
    // the label is resized, since rows are laid out after they are filled.
    void elideTitle();

    SidebarTabView &m_sidebar;
    QUuid m_id;
    qsizetype m_index = 0;
    bool m_pinned = false;
    bool m_active = false;
    bool m_hovered = false;
    bool m_dropLine = false;
    QString m_symbol;
    QString m_fullTitle;
    QLabel *m_icon;
    QLabel *m_title;
    QToolButton *m_close;
    // Where the left button went down on this row, until it comes up or a
    // drag starts.
    std::optional<QPoint> m_pressPos;
};
