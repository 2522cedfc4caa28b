/*
 * Builds the panel content. Each factory sets its case and payload on a default, empty value, and
 * thumbnailPanelContent picks the case from the selection count and the cursor's item.
 */
#include "state/thumbnails/ThumbnailPanelContent.h"

#include <utility>

ThumbnailPanelContent ThumbnailPanelContent::multiple(qsizetype count)
{
    ThumbnailPanelContent content;
    content.m_case = Case::multiple;
    content.m_count = count;
    return content;
}

ThumbnailPanelContent ThumbnailPanelContent::folder(FileItem item)
{
    ThumbnailPanelContent content;
    content.m_case = Case::folder;
    content.m_item = std::move(item);
    return content;
}

ThumbnailPanelContent ThumbnailPanelContent::file(FileItem item)
{
    ThumbnailPanelContent content;
    content.m_case = Case::file;
    content.m_item = std::move(item);
    return content;
}

ThumbnailPanelContent thumbnailPanelContent(const QList<FileItem> &loadedItems,
                                            qsizetype selectedCount,
                                            const std::optional<QString> &cursorId)
{
    // A count of two or more wins even with a cursor. A count of one or zero falls through to the
    // cursor's item.
    if (selectedCount >= 2)
        return ThumbnailPanelContent::multiple(selectedCount);
    if (!cursorId)
        return ThumbnailPanelContent::empty();
    // A linear scan in which the first item with the id wins.
    for (const FileItem &item : loadedItems) {
        if (item.id() == *cursorId)
            return item.isDirectory ? ThumbnailPanelContent::folder(item)
                                    : ThumbnailPanelContent::file(item);
    }
    return ThumbnailPanelContent::empty();
}
