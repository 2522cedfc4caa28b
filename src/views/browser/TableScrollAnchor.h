#pragma once

#include <QWidget>

#include <functional>

class QTableView;

// An invisible widget the file table places among its own widgets, through
// which it finds the table view to scroll. Each time the anchor comes on
// screen in a window it hands itself to `onResolve`, on the next turn of the
// event loop and only if it still exists then; going off screen hands
// nothing. The callback is read when the turn comes, so a replaced callback
// gets the anchor.
class TableScrollAnchor final : public QWidget {
    Q_OBJECT
public:
    using Resolve = std::function<void(QWidget *anchor)>;

    explicit TableScrollAnchor(QWidget *parent = nullptr);

    void setOnResolve(Resolve onResolve) { m_onResolve = std::move(onResolve); }

    // `widget` itself when it is a table view, else the first table view
    // among its descendants, depth first, children in order; null when none.
    static QTableView *findTableView(QWidget *widget);

    // From the anchor's parent upward, the first ancestor whose subtree holds
    // a table view gives it; null when none does.
    static QTableView *tableViewAround(QWidget *anchor);

protected:
    bool event(QEvent *event) override;

private:
    Resolve m_onResolve;
};
