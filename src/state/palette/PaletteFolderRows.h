#pragma once

#include "model/keys/FolderRanker.h"
#include "model/keys/PaletteItem.h"

#include <QList>
#include <QString>

#include <optional>

class UuidSource;

// The palette rows of one list of folders (the bookmarks or the visited
// folders). Each folder's row and its matcher record are built when the
// list changes, not on every keystroke: a keystroke copies the rows that
// match and gives each a fresh id, its score and its highlights.
template<typename Item>
class PaletteFolderRows {
public:
    // The row of a folder, without id, highlights or score.
    using MakeRow = PaletteItem (*)(const Item &);

    explicit PaletteFolderRows(MakeRow makeRow)
        : m_makeRow(makeRow)
    { }

    // The rows of the folders of `items` matching the non-empty `query`,
    // best first.
    QList<PaletteItem> ranked(const QList<Item> &items, const QString &query, UuidSource &ids);
    // The row of `items[index]` with a fresh id and `score`.
    PaletteItem row(const QList<Item> &items, qsizetype index, UuidSource &ids, qint64 score);

private:
    void prepare(const QList<Item> &items);

    MakeRow m_makeRow;
    // A copy sharing the list's data: the store's list still shares it only
    // while it is unchanged, since any change detaches it.
    std::optional<QList<Item>> m_items;
    QList<PaletteItem> m_rows;
    FolderRanker m_ranker;
};
