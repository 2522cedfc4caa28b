#pragma once

#include "model/files/FileGroup.h"
#include "model/files/FileItem.h"
#include "model/files/SortKey.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QStringList>

#include <optional>
#include <vector>

class AppSettingsStore;
class LanguageEnvironment;
class Navigator;
class TagStore;
class ViewOptionsStore;

// The rows of the file table: the navigator's display list, flat, or in the
// view options' groups with a header row before each group's items. Header
// rows have no item flags (they cannot be selected or focused) and span every
// column in the view.
//
// The model follows the navigator (listing, filter), the view options (sort,
// grouping), the tags, the app settings (palette, mark glyph and colour) and
// the language; a change of what rows there are resets the model, a change of
// how rows look (marks, tag colours) signals dataChanged. GUI thread only;
// everything handed in must outlive the model.
class FileTableModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { nameColumn, dateModifiedColumn, sizeColumn, kindColumn, columnCount_ };

    enum Role {
        ItemIdRole = Qt::UserRole + 1,  // QString; none on header rows
        GroupHeaderRole,  // bool: a group's header row
        IsDirectoryRole,  // bool
        MarkedRole,  // bool
        MarkGlyphRole,  // QString, the settings' mark glyph (in every item row)
        MarkColorRole,  // QColor of a marked item's glyph; none: the accent colour
        TagColorRole,  // QColor of the name's tag capsule; none without a usable tag
        NameColorRole,  // QColor of the name on its tag capsule; none: the text colour
        IconGlyphRole,  // QString, the symbol font's glyph
        IconColorRole,  // QColor of the glyph; none: the secondary colour
        IconSymbolRole,  // QString, the symbol name standing in without the font
    };

    FileTableModel(Navigator &navigator, AppSettingsStore &appSettings, TagStore &tags,
                   ViewOptionsStore *viewOptions, LanguageEnvironment &language,
                   QObject *parent = nullptr);

    // The column's identifier: "name", "dateModified", "size", "kind".
    static QString columnId(int column);
    static std::optional<int> columnOf(const QString &id);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // Grouped when the view options group by anything but none.
    bool isGrouped() const { return m_grouped; }
    // The row showing the item with this id (header rows counted); none when
    // the display list does not hold it.
    std::optional<int> rowOf(const QString &id) const;
    // The item of a row; none for a header row or a row outside the table.
    const FileItem *itemAt(int row) const;
    // The header text of each group, in order (tests, accessibility).
    QStringList groupHeaders() const;
    // The rows that are group headers.
    QList<int> headerRows() const;

Q_SIGNALS:
    // After every reset: the rows that are group headers now.
    void groupHeaderRowsChanged(const QList<int> &rows);

private:
    void rebuild();
    void rowsLookChanged();
    void groupHeadersLookChanged();
    QString groupHeaderText(const FileGroup &group) const;
    QVariant nameData(const FileItem &item, int role) const;
    QVariant detailData(const FileItem &item, int column, int role) const;

    Navigator &m_navigator;
    AppSettingsStore &m_appSettings;
    TagStore &m_tags;
    ViewOptionsStore *m_viewOptions;
    LanguageEnvironment &m_language;

    bool m_grouped = false;
    GroupKey m_groupKey = GroupKey::none;
    QList<FileGroup> m_groups;
    // The items in table order (the groups flattened).
    QList<FileItem> m_items;
    // Grouped mode only: per row, the item's position in m_items, or for a
    // header row -1 - the group's index.
    std::vector<qsizetype> m_rows;
    // Built on first use after each reset: following the cursor needs it, the
    // rows themselves do not.
    mutable std::optional<QHash<QString, int>> m_rowById;
};
