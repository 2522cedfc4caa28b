/*
 * Serves the file table's cells from the navigator's display list, either flat or with a header
 * row before each group's members. rebuild resets the model and recomputes the row table from the
 * navigator's view. refilter spares a flat table that reset by moving the persistent indexes
 * itself. The look-changed slots only signal dataChanged or headerDataChanged, leaving the rows as
 * they are. positionAt maps a row to a listing position, and rowAtPosition inverts that through a
 * table built lazily and invalidated whenever the rows change. data dispatches to header-row,
 * name-column or detail-column values.
 */
#include "views/browser/FileTableModel.h"

#include "model/basics/DateText.h"
#include "model/files/IconSpec.h"
#include "model/settings/TagPaletteEntry.h"
#include "platform/images/ColorHex.h"
#include "services/language/DefaultTagNames.h"
#include "services/language/LanguageEnvironment.h"
#include "services/stores/AppSettingsStore.h"
#include "services/stores/TagStore.h"
#include "state/app/ViewOptionsStore.h"
#include "state/navigation/Navigator.h"
#include "views/common/KindText.h"
#include "views/common/SizeText.h"
#include "views/common/Style.h"
#include "views/common/TextKey.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QPalette>
#include <QThreadPool>

namespace {

using namespace Qt::StringLiterals;

const QString kEmDash = u"\u2014"_s;

// The text after the last dot: "archive.tar.gz" gives "gz", ".bashrc" gives "bashrc", and "README"
// or "file." give an empty string.
QString extensionOf(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1);
}

}  // namespace

FileTableModel::FileTableModel(Navigator &navigator, AppSettingsStore &appSettings, TagStore &tags,
                               ViewOptionsStore *viewOptions, LanguageEnvironment &language,
                               QObject *parent)
    : QAbstractTableModel(parent)
    , m_navigator(navigator)
    , m_appSettings(appSettings)
    , m_tags(tags)
    , m_viewOptions(viewOptions)
    , m_language(language)
{
    // A new listing, path or load error changes which rows exist, so the model resets; filter
    // changes go to refilter, which may avoid a reset.
    connect(&m_navigator, &Navigator::itemsChanged, this, &FileTableModel::rebuild);
    connect(&m_navigator, &Navigator::filterQueryChanged, this, &FileTableModel::refilter);
    connect(&m_navigator, &Navigator::currentPathChanged, this, &FileTableModel::rebuild);
    connect(&m_navigator, &Navigator::loadErrorChanged, this, &FileTableModel::rebuild);
    // With a view options store, its optionsChanged drives the rebuilds; without one, the
    // navigator's local settings hold the sort (see headerData), so they rebuild instead.
    connect(&m_navigator, &Navigator::localSettingsChanged, this, [this] {
        if (!m_viewOptions)
            rebuild();
    });
    connect(&m_navigator.view(), &ViewSelection::markedItemIDsChanged, this,
            &FileTableModel::rowsLookChanged);
    if (m_viewOptions)
        connect(m_viewOptions, &ViewOptionsStore::optionsChanged, this, &FileTableModel::rebuild);
    // Under tag grouping a tag change can move items between groups and needs new rows; otherwise
    // only the name cells' tag colours change.
    connect(&m_tags, &TagStore::allChanged, this, [this] {
        if (m_groupKey == GroupKey::tag)
            rebuild();
        else
            rowsLookChanged();
    });
    // The settings hold the tag palette, which names tag groups and colours tags, so the same
    // split applies.
    connect(&m_appSettings, &AppSettingsStore::settingsChanged, this, [this] {
        if (m_groupKey == GroupKey::tag)
            rebuild();
        else
            rowsLookChanged();
    });
    connect(&m_language, &LanguageEnvironment::bundleChanged, this,
            &FileTableModel::groupHeadersLookChanged);
    // Builds the first rows, so a view attached right after construction sees a populated model.
    rebuild();
}

const FileTableModel::Fonts &FileTableModel::fonts()
{
    // A function-local static built on the first call and shared by every model; the marked and
    // group-header fonts differ from the body font only in weight.
    static const Fonts all = [] {
        Fonts made {Style::body(), Style::body(), Style::monospaced(Style::body()),
                    Style::callout()};
        made.marked.setWeight(QFont::DemiBold);
        made.groupHeader.setWeight(QFont::DemiBold);
        return made;
    }();
    return all;
}

// Inverse of columnOf; columnCount_ or any other number gives an empty string.
QString FileTableModel::columnId(int column)
{
    switch (column) {
    case nameColumn:
        return u"name"_s;
    case dateModifiedColumn:
        return u"dateModified"_s;
    case sizeColumn:
        return u"size"_s;
    case kindColumn:
        return u"kind"_s;
    default:
        return {};
    }
}

// A linear search over the four columns; an unknown id gives nullopt.
std::optional<int> FileTableModel::columnOf(const QString &id)
{
    for (int column = 0; column < columnCount_; ++column) {
        if (columnId(column) == id)
            return column;
    }
    return std::nullopt;
}

void FileTableModel::rebuild()
{
    beginResetModel();
    // The old lists are swapped out inside the reset rather than cleared, so their storage can be
    // released after endResetModel, possibly off the GUI thread.
    DisplayList replaced = std::exchange(m_display, {});
    QList<FileGroup::Section> replacedSections = std::exchange(m_sections, {});
    // Without a view options store the model is always flat.
    const GroupKey group = m_viewOptions ? m_viewOptions->options().groupKey : GroupKey::none;
    m_groupKey = group;
    m_grouped = group != GroupKey::none;
    m_rows.clear();
    // Positions cached for the old rows no longer hold.
    m_rowAtPositionValid = false;
    if (!m_grouped) {
        m_display = m_navigator.view().displayList();
    } else {
        // The navigator keeps this grouping for the cursor steps that follow.
        ViewSelection::GroupedDisplay grouped = m_navigator.view().visibleSections();
        m_display = std::move(grouped.display);
        m_sections = std::move(grouped.sections);
        // Example: sections of 3 and 2 members give 3+1+2+1 = 7 rows:
        // {0,-1},{0,0},{0,1},{0,2},{1,-1},{1,0},{1,1}.
        std::size_t count = 0;
        for (const FileGroup::Section &each : std::as_const(m_sections))
            count += each.members.size() + 1;
        m_rows.reserve(count);
        for (qint32 g = 0; g < qint32(m_sections.size()); ++g) {
            m_rows.push_back({g, -1});
            for (qint32 i = 0; i < qint32(m_sections.at(g).members.size()); ++i)
                m_rows.push_back({g, i});
        }
    }
    endResetModel();
    // The rows of a listing replaced are freed on a pool thread: its last
    // 100,000 items would hold up the window for milliseconds. Rows of the
    // same listing (a keystroke of the filter) are a list of integers, freed
    // here sooner than a pool thread wakes.
    if (replaced.listing().constData() != m_display.listing().constData()) {
        // The captures take over the old lists; the empty task destroys them when it finishes on
        // the pool thread.
        QThreadPool::globalInstance()->start(
            [display = std::move(replaced), sections = std::move(replacedSections)] {});
    }
    // Emitted after endResetModel, so a listener applying header spans sees the new row count.
    Q_EMIT groupHeaderRowsChanged(headerRows());
}

void FileTableModel::refilter()
{
    // Ungrouped, a new filter shows the same listing's items in other rows
    // and in another number of them: a change of layout (rows sorted), which
    // the column header ignores, says so. A reset would have the header drawn
    // again, gradients and all, on every keystroke.
    const bool grouped = m_viewOptions && m_viewOptions->options().groupKey != GroupKey::none;
    // A full reset happens when grouping was or becomes active, or when the navigator's items are
    // no longer the buffer shown, because then the new rows are not merely the same listing's
    // items reordered.
    if (m_grouped || grouped
        || m_display.listing().constData() != m_navigator.items().constData()) {
        rebuild();
        return;
    }
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // The table's current index and selection follow their items.
    const QModelIndexList before = persistentIndexList();
    // Positions are read before m_display is swapped, because positionAt reads the old display
    // list; after the swap the same row number could name another item.
    std::vector<std::optional<qsizetype>> positions;
    positions.reserve(std::size_t(before.size()));
    for (const QModelIndex &each : before)
        positions.push_back(positionAt(each.row()));
    const DisplayList replaced = std::exchange(m_display, m_navigator.view().displayList());
    m_rowAtPositionValid = false;
    QModelIndexList after;
    after.reserve(before.size());
    for (qsizetype i = 0; i < before.size(); ++i) {
        const std::optional<qsizetype> position = positions[std::size_t(i)];
        // Example: an index on row 5 showing position 40 moves to row 1 if the new filter shows
        // position 40 there; an item the filter hides gets no row and its index turns invalid.
        const std::optional<int> row = position ? rowAtPosition(*position) : std::nullopt;
        after.append(row ? index(*row, before.at(i).column()) : QModelIndex());
    }
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void FileTableModel::rowsLookChanged()
{
    // Marks and tag colours only affect the name cells, so only that column is signalled; an empty
    // table signals nothing, since index(-1, …) would be invalid.
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0, nameColumn), index(rowCount() - 1, nameColumn));
}

void FileTableModel::groupHeadersLookChanged()
{
    // The group headers, the kinds, the items' accessibility texts and the
    // column titles are looked up.
    rowsLookChanged();
    // Column titles come from the language bundle, so every horizontal section is signalled.
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, columnCount_ - 1);
}

QString FileTableModel::columnTitle(int column) const
{
    // Built once, in the order of the Column enum, so a column number indexes its key directly.
    static const QStringList keys {
        textKey("fileList.column.name"), textKey("fileList.column.dateModified"),
        textKey("fileList.column.size"), textKey("fileList.column.kind")};
    return column >= 0 && column < keys.size() ? m_language.text(keys.at(column)) : QString();
}

int FileTableModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    // Grouped, header rows are counted; flat, there is one row per display entry.
    return int(m_grouped ? qsizetype(m_rows.size()) : m_display.size());
}

int FileTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : columnCount_;
}

const FileItem *FileTableModel::itemAt(int row) const
{
    const std::optional<qsizetype> position = positionAt(row);
    // The pointer points into m_display's listing.
    return position ? &m_display.listing().at(*position) : nullptr;
}

std::optional<qsizetype> FileTableModel::positionAt(int row) const
{
    if (row < 0 || row >= rowCount())
        return std::nullopt;
    if (!m_grouped)
        return m_display.positionAt(row);
    const Row &entry = m_rows[size_t(row)];
    // Header rows carry item -1.
    if (entry.item < 0)
        return std::nullopt;
    // A group's members are indexes into the display list, which positionAt turns into listing
    // positions.
    return m_display.positionAt(m_sections.at(entry.group).members[size_t(entry.item)]);
}

std::optional<int> FileTableModel::rowOf(const QString &id) const
{
    const QList<FileItem> &listing = m_display.listing();
    if (rowCount() == 0)
        return std::nullopt;
    // Between a listing change and its reset, the navigator's position index refers to a listing
    // other than the one shown, so rows are searched one by one.
    if (listing.constData() != m_navigator.items().constData()) {
        // Rows of a listing the navigator no longer holds (until the reset
        // its change brings): walked.
        for (int row = 0; row < rowCount(); ++row) {
            if (const FileItem *item = itemAt(row); item && item->id() == id)
                return row;
        }
        return std::nullopt;
    }
    // Otherwise the navigator maps the id to a position in the shown listing, and the cached table
    // turns that position into a row.
    const std::optional<qsizetype> position = m_navigator.positionOf(id);
    return position ? rowAtPosition(*position) : std::nullopt;
}

std::optional<int> FileTableModel::rowAtPosition(qsizetype position) const
{
    if (!m_rowAtPositionValid) {
        // Sized to the whole listing; positions the filter hides stay -1. assign reuses the
        // vector's existing capacity.
        m_rowAtPosition.assign(std::size_t(m_display.listing().size()), -1);
        // Example: if rows 3 and 9 both show position 7, row 9 is written first and row 3
        // overwrites it, so position 7 maps to row 3.
        for (int row = rowCount() - 1; row >= 0; --row) {
            if (const std::optional<qsizetype> at = positionAt(row))
                m_rowAtPosition[std::size_t(*at)] = row;  // going up, the first row wins
        }
        m_rowAtPositionValid = true;
    }
    // Positions outside the listing shown give none.
    if (position < 0 || std::size_t(position) >= m_rowAtPosition.size())
        return std::nullopt;
    const qint32 row = m_rowAtPosition[std::size_t(position)];
    return row < 0 ? std::nullopt : std::optional<int>(row);
}

std::vector<int> FileTableModel::rowsOf(const QSet<QString> &ids) const
{
    std::vector<int> rows;
    rows.reserve(size_t(ids.size()));
    // QSet iteration order is unspecified, so the rows come out in no particular order.
    for (const QString &id : ids) {
        if (const std::optional<int> row = rowOf(id))
            rows.push_back(*row);
    }
    return rows;
}

QList<int> FileTableModel::headerRows() const
{
    QList<int> rows;
    // A flat table has an empty m_rows, so it has no header rows.
    for (size_t row = 0; row < m_rows.size(); ++row) {
        if (m_rows[row].item < 0)
            rows.append(int(row));
    }
    return rows;
}

QStringList FileTableModel::groupHeaders() const
{
    QStringList headers;
    // One text per section, in section order; empty when flat.
    for (const FileGroup::Section &section : m_sections)
        headers.append(groupHeaderText(section.id, section.title));
    return headers;
}

QString FileTableModel::groupHeaderText(const QString &id, const QString &title) const
{
    switch (m_groupKey) {
    case GroupKey::tag:
        // The untagged group's title is looked up in the language bundle. A tag group's id is
        // matched against the palette for its shown name, falling back to the section title when
        // the palette has no such tag.
        if (id == u"__untagged"_s)
            return m_language.text(title);
        for (const TagPaletteEntry &entry : m_appSettings.settings().tagPalette) {
            if (entry.id == id)
                return shownTagName(entry, m_language);
        }
        return title;
    // Kind titles go through kindText, and directory titles through the language lookup.
    case GroupKey::kind:
        return kindText(m_language, title);
    case GroupKey::directory:
        return m_language.text(title);
    case GroupKey::none:
        break;
    }
    return title;
}

Qt::ItemFlags FileTableModel::flags(const QModelIndex &index) const
{
    // Header rows and rows outside the table get no flags, so they can neither be selected nor
    // take the cursor.
    if (!index.isValid() || !itemAt(index.row()))
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

QVariant FileTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const FileItem *item = itemAt(index.row());
    if (!item) {
        // The range check comes before m_rows is indexed.
        if (index.row() < 0 || index.row() >= rowCount())
            return {};
        const FileGroup::Section &section = m_sections.at(m_rows[size_t(index.row())].group);
        switch (role) {
        case GroupHeaderRole:
            return true;
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            // Only the name column carries the title.
            return index.column() == nameColumn ? groupHeaderText(section.id, section.title)
                                                : QString();
        case Qt::FontRole:
            return fonts().groupHeader;
        case Qt::ForegroundRole:
            // A header row has no item flags, which would draw it greyed out.
            return QGuiApplication::palette().color(QPalette::Text);
        default:
            return {};
        }
    }
    // Roles answered alike in every column are handled first; the rest depend on the column.
    switch (role) {
    case ItemIdRole:
        return item->id();
    case GroupHeaderRole:
        return false;
    case IsDirectoryRole:
        return item->isDirectory;
    default:
        break;
    }
    if (index.column() == nameColumn)
        return nameData(*item, role);
    return detailData(*item, index.column(), role);
}

QVariant FileTableModel::nameData(const FileItem &item, int role) const
{
    const AppSettings &settings = m_appSettings.settings();
    const bool marked = m_navigator.view().markedItemIDs().contains(item.id());
    // A lambda, so the tag lookup runs only for the roles that use it.
    const auto tagHex
        = [&] { return paletteColorHex(m_tags.tagID(item.url), settings.tagPalette); };
    switch (role) {
    case Qt::DisplayRole:
        return item.name;
    case Qt::AccessibleTextRole: {
        const std::optional<QString> hex = tagHex();
        // The tagged text is used only when the hex parses as a colour, which is also the only
        // case in which TagColorRole gives a colour.
        if (hex && Color::fromHex(*hex))
            return m_language.text(QStringLiteral("fileList.accessibility.tagged")).arg(item.name);
        return item.name;
    }
    case Qt::FontRole:
        return marked ? fonts().marked : fonts().body;
    case MarkedRole:
        return marked;
    case MarkGlyphRole:
        return settings.markGlyph();
    case MarkColorRole:
        // An item that is not marked, or a mark colour that is missing or does not parse, gives
        // none.
        if (marked && settings.markColorHex) {
            if (const std::optional<QColor> color = Color::fromHex(*settings.markColorHex))
                return *color;
        }
        return {};
    case TagColorRole: {
        const std::optional<QString> hex = tagHex();
        if (const std::optional<QColor> color = hex ? Color::fromHex(*hex) : std::nullopt)
            return *color;
        return {};
    }
    case NameColorRole: {
        // A tag that is no colour still picks black, as the darkness test
        // fails for it.
        const std::optional<QString> hex = tagHex();
        // An item without a tag keeps the normal text colour.
        if (!hex)
            return {};
        return isDarkColorHex(*hex) ? QColor(Qt::white) : QColor(Qt::black);
    }
    case IconGlyphRole:
    case IconColorRole:
    case IconSymbolRole: {
        // Example: "photo.JPG" passes the extension "JPG"; a directory named "a.b" passes "b"
        // together with isDirectory.
        const IconSpec icon = IconSpec::lookup(item.name, extensionOf(item.name), item.isDirectory);
        if (role == IconGlyphRole)
            return icon.glyph;
        if (role == IconSymbolRole)
            return icon.sfSymbol;
        // An icon colour that does not parse gives none.
        if (const std::optional<QColor> color = Color::fromHex(icon.colorHex))
            return *color;
        return {};
    }
    default:
        return {};
    }
}

QVariant FileTableModel::detailData(const FileItem &item, int column, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
        switch (column) {
        case dateModifiedColumn:
            // A missing date shows an em dash; the size column also shows one for every directory
            // and for a missing size.
            return item.modificationDate ? dateText(*item.modificationDate) : kEmDash;
        case sizeColumn:
            if (item.isDirectory || !item.size)
                return kEmDash;
            return sizeText(m_language, *item.size);
        case kindColumn:
            return kindText(m_language, item.kind);
        default:
            return {};
        }
    case Qt::ForegroundRole:
        // All detail columns draw in the secondary colour.
        return Style::secondary(QGuiApplication::palette());
    case Qt::FontRole:
        // The size column uses the monospaced font.
        return column == sizeColumn ? fonts().digits : fonts().body;
    default:
        return {};
    }
}

QVariant FileTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and sections outside the four columns fall back to the base class.
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount_)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (role) {
    case Qt::DisplayRole:
        return columnTitle(section);
    case Qt::ForegroundRole: {
        // The sort key comes from the view options when there are any, and otherwise from the
        // navigator's local settings.
        const SortKey active = m_viewOptions ? m_viewOptions->options().sortKey
                                             : m_navigator.localSettings().sortKey;
        // Must list the keys in Column order: a section number indexes this array, and its range
        // was checked above.
        static constexpr SortKey keys[] {SortKey::name, SortKey::dateModified, SortKey::size,
                                         SortKey::kind};
        // The column the table is sorted by draws its title in yellow; the others use the default
        // colour.
        if (keys[section] == active)
            return Style::yellow(QGuiApplication::palette());
        return {};
    }
    default:
        return {};
    }
}
