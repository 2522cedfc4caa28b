#pragma once

#include "model/keys/FolderRanker.h"
#include "model/keys/PaletteItem.h"

#include <QList>
#include <QString>

#include <optional>
#include <vector>

// The palette rows of one list of folders (the bookmarks or the visited
// folders). Each folder's row and its matcher record are built when the
// list changes, not on every keystroke. A keystroke ranks the folders
// without building rows: the palette builds only the rows it is asked for
// (those on screen), each from the folder's prepared row, its score and the
// positions of its match.
template<typename Item>
class PaletteFolderRows {
public:
    // The row of a folder, without id, highlights or score.
    using MakeRow = PaletteItem (*)(const Item &);

    explicit PaletteFolderRows(MakeRow makeRow)
        : m_makeRow(makeRow)
    { }

    // Prepares the folders of `items`, unless they are the ones prepared
    // last. The rows and rankings below are of the prepared folders.
    void prepare(const QList<Item> &items);
    qsizetype size() const { return m_rows.size(); }

    // The folders matching the non-empty `query`, best first.
    std::vector<FuzzyMatcher::FolderHit> ranked(const QString &query);
    // The row of folder `hit.index`, without id, scored `hit.score`, its
    // highlights those of its match of `query` (none for the empty query).
    PaletteItem row(const FuzzyMatcher::FolderHit &hit, const QString &query) const;

private:
    MakeRow m_makeRow;
    // A copy sharing the list's data: the store's list still shares it only
    // while it is unchanged, since any change detaches it.
    std::optional<QList<Item>> m_items;
    QList<PaletteItem> m_rows;
    FolderRanker m_ranker;
};
