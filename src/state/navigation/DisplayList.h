#pragma once

#include "model/files/FileItem.h"

#include <QList>

#include <memory>
#include <vector>

// Positions into a listing, in the order shown: 32 bits each, as no folder
// holds 2^31 items, so that a filter keystroke over 100,000 items writes half
// as much fresh memory.
using DisplayOrder = std::vector<qint32>;

// The items a folder view shows, in order, as positions into one listing:
// a new filter or sort of 100,000 items then makes a list of integers, not
// of item copies. Cheap to copy; a copy keeps the listing alive.
class DisplayList {
public:
    DisplayList() = default;
    // `order` holds positions into `listing`.
    DisplayList(QList<FileItem> listing, std::shared_ptr<const DisplayOrder> order);

    qsizetype size() const { return m_order ? qsizetype(m_order->size()) : 0; }
    bool isEmpty() const { return size() == 0; }
    const FileItem &at(qsizetype index) const { return m_listing.at(positionAt(index)); }
    // The position in the listing of the item shown at `index`.
    qsizetype positionAt(qsizetype index) const { return (*m_order)[std::size_t(index)]; }
    const QList<FileItem> &listing() const { return m_listing; }

    // The items themselves, copied.
    QList<FileItem> toList() const;

private:
    QList<FileItem> m_listing;
    std::shared_ptr<const DisplayOrder> m_order;
};
