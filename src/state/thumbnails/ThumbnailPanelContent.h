#pragma once

#include "model/files/FileItem.h"

#include <QList>

#include <optional>

// What the thumbnail panel shows for the selection of the active tab.
class ThumbnailPanelContent {
public:
    enum class Case { empty, multiple, folder, file };

    static ThumbnailPanelContent empty() { return {}; }
    // Two or more items selected.
    static ThumbnailPanelContent multiple(qsizetype count);
    // The one item under the cursor.
    static ThumbnailPanelContent folder(FileItem item);
    static ThumbnailPanelContent file(FileItem item);

    Case kind() const { return m_case; }
    // The number of selected items; 0 unless `multiple`.
    qsizetype count() const { return m_count; }
    // The item of `folder` and `file`.
    const std::optional<FileItem> &item() const { return m_item; }

    // Same case and equal payload; every field of the item counts, so a
    // changed size or date of the same item is a change.
    friend bool operator==(const ThumbnailPanelContent &, const ThumbnailPanelContent &) = default;

private:
    Case m_case = Case::empty;
    qsizetype m_count = 0;
    std::optional<FileItem> m_item;
};

// The content for a tab: `multiple` for two or more selected items, else the
// cursor's item found by its exact id among the loaded items (`folder` or `file`), else
// `empty` (no cursor, or a cursor on an item that is not loaded).
ThumbnailPanelContent thumbnailPanelContent(const QList<FileItem> &loadedItems,
                                            qsizetype selectedCount,
                                            const std::optional<QString> &cursorId);
