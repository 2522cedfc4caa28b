#pragma once

#include "model/files/FileGroup.h"
#include "model/files/FileItem.h"
#include "model/files/SortKey.h"
#include "state/navigation/DisplayList.h"

#include <QAbstractTableModel>
#include <QFont>
#include <QSet>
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
    // The column's title in the interface language (the header and its menu).
    QString columnTitle(int column) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // Grouped when the view options group by anything but none.
    bool isGrouped() const { return m_grouped; }
    // The row showing the item with this id (header rows counted); none when
    // the display list does not hold it. The navigator's index of its listing
    // finds the item, and a table of the rows by listing position (integers,
    // made on first use after each reset) its row: a cursor on the last of
    // 100,000 rows is found without walking them.
    std::optional<int> rowOf(const QString &id) const;
    // The rows of many ids at once (a selection); ids not shown are left out.
    std::vector<int> rowsOf(const QSet<QString> &ids) const;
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
    // The filter changed: the same listing's items in other rows.
    void refilter();
    // The row showing the item at `position` in the listing; none when no
    // row shows it.
    std::optional<int> rowAtPosition(qsizetype position) const;
    // The position in the listing of the item a row shows; none for a
    // header row or a row outside the table.
    std::optional<qsizetype> positionAt(int row) const;
    void rowsLookChanged();
    void groupHeadersLookChanged();
    QString groupHeaderText(const QString &id, const QString &title) const;
    QVariant nameData(const FileItem &item, int role) const;
    QVariant detailData(const FileItem &item, int column, int role) const;

    // Looked up once: every painted cell asks for its font.
    struct Fonts {
        QFont body;
        QFont marked;
        QFont digits;
        QFont groupHeader;
    };
    static const Fonts &fonts();

    Navigator &m_navigator;
    AppSettingsStore &m_appSettings;
    TagStore &m_tags;
    ViewOptionsStore *m_viewOptions;
    LanguageEnvironment &m_language;

    bool m_grouped = false;
    GroupKey m_groupKey = GroupKey::none;
    // The navigator's display list: the rows' items when flat. Positions
    // into the listing, shared: copying 100,000 items on every filter, sort
    // or regroup would take frames.
    DisplayList m_display;
    // Grouped mode: the groups as positions into the display list, and per
    // row its group and the item's place in the group, -1 for the group's
    // header row.
    QList<FileGroup::Section> m_sections;
    struct Row {
        qint32 group;
        qint32 item;
    };
    std::vector<Row> m_rows;
    // Per position in the listing, the row showing it, -1 for none; valid
    // until the rows change. The memory is kept: a keystroke of the filter
    // that needs it again then writes 100,000 integers instead of faulting
    // in fresh pages for them.
    mutable std::vector<qint32> m_rowAtPosition;
    mutable bool m_rowAtPositionValid = false;
};
