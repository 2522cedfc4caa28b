/*
 * Finds the table view near an invisible anchor widget and reports the anchor to a callback each
 * time the program, not the window system, shows it. The search climbs from the anchor's parent
 * and, at each ancestor, walks its subtree depth first, so the nearest enclosing subtree's first
 * table wins.
 */
#include "views/browser/TableScrollAnchor.h"

#include <QEvent>
#include <QTableView>
#include <QTimer>

TableScrollAnchor::TableScrollAnchor(QWidget *parent)
    : QWidget(parent)
{
    // Clicks pass through to whatever lies beneath, and the anchor never takes focus.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    resize(0, 0);
}

QTableView *TableScrollAnchor::findTableView(QWidget *widget)
{
    if (!widget)
        return nullptr;
    if (auto *table = qobject_cast<QTableView *>(widget))
        return table;
    for (QObject *child : widget->children()) {
        if (auto *table = findTableView(qobject_cast<QWidget *>(child)))
            return table;
    }
    return nullptr;
}

QTableView *TableScrollAnchor::tableViewAround(QWidget *anchor)
{
    // The anchor itself is never searched, but an ancestor's search covers its siblings, so a
    // table beside the anchor in the same parent is found at the first step.
    for (QWidget *ancestor = anchor ? anchor->parentWidget() : nullptr; ancestor;
         ancestor = ancestor->parentWidget()) {
        if (QTableView *table = findTableView(ancestor))
            return table;
    }
    return nullptr;
}

bool TableScrollAnchor::event(QEvent *event)
{
    // A show that the window system sends (a window restored from its icon)
    // is no move into a window.
    if (event->type() == QEvent::Show && !event->spontaneous()) {
        // Passing `this` as the context object is what drops the queued call when the anchor is
        // deleted before the turn comes.
        QTimer::singleShot(0, this, [this] {
            if (m_onResolve)
                m_onResolve(this);
        });
    }
    return QWidget::event(event);
}
