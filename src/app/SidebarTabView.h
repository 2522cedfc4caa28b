#pragma once

#include <QUuid>
#include <QWidget>

#include <optional>
#include <variant>

class AppState;
class LanguageEnvironment;
class QPushButton;
class QVBoxLayout;
class SidebarTabRow;

// The leading column of the window: one row per tab (click to select, close
// button, pin and close in the context menu, drag to reorder) and the
// new-tab button. Owns no tab data: every action goes through the AppState,
// and the rows are rebuilt from it when it changes.
class SidebarTabView final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 160;

    struct Tail {
        friend bool operator==(Tail, Tail) { return true; }
    };
    // Where the drop line is drawn: before a tab's row, or after the last row.
    using DropTarget = std::variant<QUuid, Tail>;

    SidebarTabView(AppState &appState, LanguageEnvironment &language, QWidget *parent = nullptr);

    std::optional<QUuid> hoveredTabID() const { return m_hoveredTabID; }
    const std::optional<DropTarget> &dropIndicator() const { return m_dropIndicator; }

    // A row shows its close button when its tab is not pinned and it is the
    // active row, or it is hovered while there are two tabs or more.
    static bool showsCloseButton(bool pinned, bool active, bool hovered, qsizetype tabCount);
    // The drag payload of a tab: its id as an upper-case UUID without braces.
    static QString dragText(const QUuid &id);

    // The drop handlers, given the plain texts dropped; each returns whether
    // the drop was accepted.
    bool dropOnRow(const QStringList &items, const QUuid &rowTabID);
    bool dropOnTail(const QStringList &items);
    // A drag entered (`over`) or left a target.
    void updateIndicator(const DropTarget &target, bool over);
    void setHovered(const QUuid &id, bool hovered);

    QList<SidebarTabRow *> rows() const { return m_rows; }
    QPushButton *newTabButton() const { return m_newTab; }

protected:
    // The 1-pixel line along the trailing edge, beside the pane.
    void paintEvent(QPaintEvent *event) override;

private:
    bool performDrop(const QStringList &items, qsizetype destination);
    void rebuild();
    void refreshRows();
    void relabel();
    void followTabs();

    AppState &m_appState;
    LanguageEnvironment &m_language;
    std::optional<QUuid> m_hoveredTabID;
    std::optional<DropTarget> m_dropIndicator;
    QWidget *m_rowsBox = nullptr;
    QVBoxLayout *m_rowsLayout = nullptr;
    QWidget *m_tail = nullptr;
    QPushButton *m_newTab = nullptr;
    QList<SidebarTabRow *> m_rows;
    QList<QMetaObject::Connection> m_tabConnections;
};
