/*
 * Holds one listing and a shared order of positions into it; toList walks that order and copies
 * each item it names.
 */
#include "state/navigation/DisplayList.h"

DisplayList::DisplayList(QList<FileItem> listing, std::shared_ptr<const DisplayOrder> order)
    : m_listing(std::move(listing))
    , m_order(std::move(order))
{ }

QList<FileItem> DisplayList::toList() const
{
    QList<FileItem> items;
    items.reserve(size());
    for (qsizetype i = 0; i < size(); ++i)
        items.append(at(i));
    return items;
}
