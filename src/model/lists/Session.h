#pragma once

#include "model/basics/Text.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <algorithm>
#include <optional>

// One saved tab. Numbers are kept as read: the start-up sequence clamps them.
struct TabState {
    QUuid id;  // kept across launches
    QString currentPath;
    QStringList history;  // back-and-forward history, oldest first
    qint64 historyIndex = -1;  // -1: no position
    std::optional<QString> selectedItem;  // the item under the cursor
    double scrollOffset = 0;
    bool isPinned = false;

    // Texts compare canonically; numbers numerically (NaN equals nothing).
    friend bool operator==(const TabState &a, const TabState &b)
    {
        return a.id == b.id && textEquals(a.currentPath, b.currentPath)
            && std::equal(a.history.begin(), a.history.end(), b.history.begin(), b.history.end(),
                          textEquals)
            && a.historyIndex == b.historyIndex
            && a.selectedItem.has_value() == b.selectedItem.has_value()
            && (!a.selectedItem || textEquals(*a.selectedItem, *b.selectedItem))
            && a.scrollOffset == b.scrollOffset && a.isPinned == b.isPinned;
    }
};

// The saved state of the browser window: the whole of "session.json", which
// carries its format version itself.
struct Session {
    qint64 schemaVersion = 1;
    QList<TabState> tabs;  // in sidebar order
    qint64 activeTabIndex = 0;
    bool helpPanelVisible = true;
    bool thumbnailPanelVisible = false;
    double thumbnailPanelWidth = 280;

    friend bool operator==(const Session &, const Session &) = default;
};
