#include "views/browser/FileTableView.h"

#include "services/language/LanguageEnvironment.h"
#include "services/stores/AppSettingsStore.h"
#include "services/stores/TagStore.h"
#include "state/app/ViewOptionsStore.h"
#include "state/navigation/Navigator.h"
#include "views/browser/FileDetailDelegate.h"
#include "views/browser/FileNameDelegate.h"
#include "views/browser/FileTableModel.h"
#include "views/browser/TableScrollAnchor.h"
#include "views/common/EmptyStateWidget.h"
#include "views/common/ShownAsWritten.h"
#include "views/common/Style.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <algorithm>

namespace {

GroupKey groupKeyOf(const ViewOptionsStore *viewOptions)
{
    return viewOptions ? viewOptions->options().groupKey : GroupKey::none;
}

}  // namespace

FileTableView::FileTableView(Navigator &navigator, AppSettingsStore &appSettings, TagStore &tags,
                             ViewOptionsStore *viewOptions, LanguageEnvironment &language,
                             QWidget *parent)
    : QTableView(parent)
    , m_navigator(navigator)
    , m_viewOptions(viewOptions)
    , m_language(language)
    , m_model(new FileTableModel(navigator, appSettings, tags, viewOptions, language, this))
    , m_anchor(new TableScrollAnchor(viewport()))
    , m_loadErrorView(new EmptyStateWidget(this))
    , m_groupKey(groupKeyOf(viewOptions))
    , m_columnCustomization(ColumnLayout::defaults())
{
    setModel(m_model);
    // The header highlights no column and selects none (its sections are not
    // clickable), yet on every paint it asks whether each column is selected
    // entirely, a walk over every row: with 100,000 rows selected that took
    // several milliseconds a frame. A selection model of its own, always
    // empty, answers at once.
    horizontalHeader()->setSelectionModel(new QItemSelectionModel(m_model, horizontalHeader()));
    // The model changes its layout only to move rows (a keystroke of the
    // filter); the column header would still lay itself out and be drawn
    // again each time, gradients and all.
    disconnect(m_model, &QAbstractItemModel::layoutAboutToBeChanged, horizontalHeader(), nullptr);
    disconnect(m_model, &QAbstractItemModel::layoutChanged, horizontalHeader(), nullptr);
    setItemDelegate(new FileDetailDelegate(m_texts, this));
    setItemDelegateForColumn(FileTableModel::nameColumn, new FileNameDelegate(m_texts, this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(false);
    setWordWrap(false);
    setTabKeyNavigation(false);
    setCornerButtonEnabled(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setFrameShape(QFrame::NoFrame);
    verticalHeader()->hide();
    // One row height for all rows: a folder of 100,000 items needs no
    // measuring.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(std::max(22, fontMetrics().height() + 8));
    setUpHeader();

    // A cursor placed before the table was on screen (a search hit, a
    // bookmark opened into a new tab) is scrolled to once it can be.
    m_anchor->setOnResolve([this](QWidget *anchor) {
        m_scrollAnchor = anchor;
        if (m_followPending)
            followCursor();
    });
    m_loadErrorView->hide();

    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &FileTableView::onTableSelectionChanged);
    const auto rowsChanged = [this] {
        m_shownSelection.clear();
        syncSelectionFromNavigator();
        syncCursorFromNavigator();
        updateLoadErrorView();
        if (m_followPending)
            followCursor();  // the listing that holds the cursor item arrived
    };
    connect(m_model, &QAbstractItemModel::modelReset, this, rowsChanged);
    connect(m_model, &QAbstractItemModel::layoutChanged, this, rowsChanged);
    connect(m_model, &FileTableModel::groupHeaderRowsChanged, this,
            &FileTableView::applyGroupSpans);
    connect(&m_navigator.view(), &ViewSelection::selectionIDsChanged, this,
            &FileTableView::syncSelectionFromNavigator);
    connect(&m_navigator.view(), &ViewSelection::storedSelectedItemIDChanged, this, [this] {
        syncCursorFromNavigator();
        followCursor();
    });
    connect(&m_navigator, &Navigator::currentPathChanged, this,
            &FileTableView::restoreColumnLayout);
    connect(&m_navigator, &Navigator::searchActiveChanged, this, [this](bool active) {
        if (!active)
            focusOnNextTurn();
    });
    if (m_viewOptions) {
        connect(m_viewOptions, &ViewOptionsStore::optionsChanged, this,
                &FileTableView::onViewOptionsChanged);
    }
    connect(&m_navigator, &Navigator::loadErrorChanged, this, &FileTableView::updateLoadErrorView);
    connect(&m_language, &LanguageEnvironment::bundleChanged, this,
            &FileTableView::updateLoadErrorView);
    connect(this, &QAbstractItemView::doubleClicked, this, [this] { primaryAction(); });

    applyGroupSpans(m_model->headerRows());
    syncSelectionFromNavigator();
    syncCursorFromNavigator();
    updateLoadErrorView();
    // A tab opened at an item (a search hit, a bookmark, the palette) has its
    // cursor before the table exists.
    followCursor();
}

FileTableView::~FileTableView() = default;

// --- Pane state ------------------------------------------------------------------

void FileTableView::setViewOptionsOpen(bool open)
{
    if (open == m_isViewOptionsOpen)
        return;
    m_isViewOptionsOpen = open;
    if (!open)
        focusOnNextTurn();
}

void FileTableView::setPreviewOpen(bool open)
{
    if (open == m_isPreviewOpen)
        return;
    m_isPreviewOpen = open;
    if (!open)
        focusOnNextTurn();
}

void FileTableView::setOnContextMenuCommand(CommandHandler handler)
{
    m_onContextMenuCommand = std::move(handler);
}

void FileTableView::focusOnNextTurn()
{
    QTimer::singleShot(0, this, [this] { setFocus(Qt::OtherFocusReason); });
}

void FileTableView::onViewOptionsChanged()
{
    const GroupKey group = groupKeyOf(m_viewOptions);
    if (group == m_groupKey) {
        // Sorted anew: the cursor's item has a row elsewhere, which is
        // brought into view as a move of the cursor would be.
        followCursor();
        return;
    }
    m_groupKey = group;
    // Rows move between groups: a cursor kept across the change would point
    // somewhere the user did not put it. The list starts at its top, where
    // the next arrow press puts the cursor.
    m_navigator.view().selectOnly(std::nullopt);
    scrollToTop();
    if (!m_isViewOptionsOpen)
        focusOnNextTurn();
}

// --- Item actions ---------------------------------------------------------------

void FileTableView::primaryAction()
{
    // As Return does: a folder is entered, a file opens in its default
    // application; the navigator lists the folder it enters.
    if (!m_navigator.isSearchActive())
        m_navigator.openSelection();
}

// --- Load error ----------------------------------------------------------------

void FileTableView::updateLoadErrorView()
{
    const std::optional<NavigatorLoadError> &error = m_navigator.loadError();
    if (!error || m_model->rowCount() > 0) {
        m_loadErrorView->hide();
        return;
    }
    m_loadErrorView->clearActions();
    if (error->kind() == NavigatorLoadError::Case::permissionDenied) {
        m_loadErrorView->setContent(
            QStringLiteral("lock.fill"),
            m_language.text(QStringLiteral("fileList.error.permissionDenied.title")),
            m_language.text(QStringLiteral("fileList.error.permissionDenied.message")));
    } else {
        m_loadErrorView->setContent(QStringLiteral("exclamationmark.triangle"),
                                    m_language.text(QStringLiteral("fileList.error.other.title")),
                                    m_language.text(error->message()));
    }
    placeLoadErrorView();
    m_loadErrorView->show();
    m_loadErrorView->raise();
}

void FileTableView::placeLoadErrorView()
{
    m_loadErrorView->placeCentered(viewport()->geometry());
}

// --- Events ------------------------------------------------------------------------

void FileTableView::showEvent(QShowEvent *event)
{
    QTableView::showEvent(event);
    restoreColumnLayout();
    focusOnNextTurn();
}

void FileTableView::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    placeLoadErrorView();
}

void FileTableView::mousePressEvent(QMouseEvent *event)
{
    // A right press opens the context menu for what is clicked; it does not
    // move the selection.
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
}

void FileTableView::contextMenuEvent(QContextMenuEvent *event)
{
    // The scroll area hands over the viewport's event: its position is the
    // viewport's.
    event->accept();
    // The Menu key's own event (X11 sends one after the key press, at the
    // mouse pointer): the pane has already opened the cursor row's menu.
    if (event->reason() == QContextMenuEvent::Keyboard)
        return;
    Q_EMIT contextMenuRequested(contextItemsAt(event->pos()), event->globalPos());
}

QSet<QString> FileTableView::contextItemsAt(const QPoint &position) const
{
    const QModelIndex index = indexAt(position);
    const FileItem *item = index.isValid() ? m_model->itemAt(index.row()) : nullptr;
    if (!item)
        return {};
    const QSet<QString> &selection = m_navigator.view().selectionIDs();
    return selection.contains(item->id()) ? selection : QSet<QString> {item->id()};
}

void FileTableView::setMenuTargets(const QSet<QString> &items)
{
    if (items == m_menuTargets)
        return;
    m_menuTargets = items;
    viewport()->update();
}

void FileTableView::paintEvent(QPaintEvent *event)
{
    QTableView::paintEvent(event);
    if (m_menuTargets.isEmpty())
        return;
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Style::accent(palette()), 2));
    painter.setBrush(Qt::NoBrush);
    for (int row = 0; row < m_model->rowCount(); ++row) {
        const FileItem *item = m_model->itemAt(row);
        if (!item || !m_menuTargets.contains(item->id()))
            continue;
        const QRect rect = visualRect(m_model->index(row, 0));
        if (!rect.isValid() || !viewport()->rect().intersects(rect))
            continue;
        const QRectF outline(1, rect.top() + 1, viewport()->width() - 2, rect.height() - 2);
        painter.drawRoundedRect(outline, 4, 4);
    }
}

void FileTableView::keyboardSearch(const QString &)
{
    // Letters are commands (or nothing); they never jump to a name.
}

void FileTableView::focusInEvent(QFocusEvent *event)
{
    // The item view puts its current index on the first row when it takes
    // the focus; the cursor is the navigator's, and there may be none.
    QTableView::focusInEvent(event);
    syncCursorFromNavigator();
}

QModelIndex FileTableView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    const int column = currentIndex().isValid() ? currentIndex().column() : 0;
    // Home and End go to the first and last item, not along the row.
    if (action == MoveHome)
        return itemIndexNear(0, +1, column);
    if (action == MoveEnd)
        return itemIndexNear(m_model->rowCount() - 1, -1, column);
    const bool upward = action == MoveUp || action == MovePageUp || action == MovePrevious;
    if (!currentIndex().isValid())
        return itemIndexNear(upward ? m_model->rowCount() - 1 : 0, upward ? -1 : +1, 0);
    // The table steps over header rows between items, but not at the ends.
    const QModelIndex next = QTableView::moveCursor(action, modifiers);
    if (!next.isValid())
        return next;
    return itemIndexNear(next.row(), upward ? -1 : +1, next.column());
}

QModelIndex FileTableView::itemIndexNear(int row, int step, int column) const
{
    for (const int direction : {step, -step}) {
        for (int r = row; r >= 0 && r < m_model->rowCount(); r += direction) {
            if (m_model->itemAt(r))
                return m_model->index(r, column);
        }
    }
    return {};
}

// --- Column layout -----------------------------------------------------------------

void FileTableView::setUpHeader()
{
    QHeaderView *header = horizontalHeader();
    header->setSectionsMovable(true);
    header->setSectionsClickable(false);
    header->setHighlightSections(false);
    // The columns fill the table's width and no more (fitColumns): the name
    // column takes what the others leave.
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setMinimumSectionSize(ColumnLayout::minimumWidth(QStringLiteral("size")));
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    header->viewport()->installEventFilter(this);
    connect(header, &QHeaderView::customContextMenuRequested, this, &FileTableView::showHeaderMenu);
    connect(header, &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
        // The user drags a section narrower than its column allows.
        const int minimum = ColumnLayout::minimumWidth(FileTableModel::columnId(logical));
        if (m_applyingLayout)
            return;
        if (size > 0 && size < minimum) {
            horizontalHeader()->resizeSection(logical, minimum);
            return;
        }
        if (!m_headerGesture)
            return;
        m_draggedWidths.insert(logical, size);
        if (logical != nameLogical())
            fitColumns();  // a name column that fills gives or takes the difference
    });
    viewport()->installEventFilter(this);
    applyColumnLayout(m_columnCustomization);
}

bool FileTableView::eventFilter(QObject *watched, QEvent *event)
{
    // The viewport narrows when the vertical scroll bar comes.
    if (watched == viewport() && event->type() == QEvent::Resize)
        fitColumns();
    if (watched == horizontalHeader()->viewport()) {
        // Only what the user does to the header with the mouse is a change of
        // layout; sections that move or resize because the model was reset or
        // the window resized are not.
        if (event->type() == QEvent::MouseButtonPress) {
            m_headerGesture = true;
            m_draggedWidths.clear();
        } else if (event->type() == QEvent::MouseButtonRelease && m_headerGesture) {
            QTimer::singleShot(0, this, [this] {
                // The gesture lasts until its result is the layout, so that
                // nothing sizes the columns in between as if it had not been.
                m_headerGesture = false;
                const ColumnLayout dragged = layoutFromHeader();
                m_draggedWidths.clear();
                assignColumnCustomization(dragged);
            });
        }
    }
    return QTableView::eventFilter(watched, event);
}

void FileTableView::showHeaderMenu(const QPoint &position)
{
    QMenu menu(this);
    for (const ColumnLayout::Column &column : m_columnCustomization.columns) {
        const std::optional<int> logical = FileTableModel::columnOf(column.id);
        QAction *action = menu.addAction(shownAsWritten(m_model->columnTitle(logical.value_or(0))));
        action->setCheckable(true);
        action->setChecked(column.visible);
        action->setEnabled(column.id != QLatin1String("name"));
        connect(action, &QAction::toggled, this,
                [this, id = column.id](bool checked) { setColumnVisible(id, checked); });
    }
    menu.exec(horizontalHeader()->viewport()->mapToGlobal(position));
}

void FileTableView::setColumnVisible(const QString &columnId, bool visible)
{
    ColumnLayout layout = m_columnCustomization;
    for (ColumnLayout::Column &column : layout.columns) {
        if (column.id == columnId)
            column.visible = visible;
    }
    setColumnCustomization(layout);
}

void FileTableView::setColumnCustomization(const ColumnLayout &layout)
{
    assignColumnCustomization(layout);
}

void FileTableView::restoreColumnLayout()
{
    const std::optional<QByteArray> bytes = m_navigator.effectiveFolderSettings().columnLayout;
    std::optional<ColumnLayout> stored = bytes ? ColumnLayout::decoded(*bytes) : std::nullopt;
    assignColumnCustomization(stored ? stored->normalized() : ColumnLayout::defaults());
}

void FileTableView::assignColumnCustomization(const ColumnLayout &layout)
{
    const ColumnLayout next = layout.normalized();
    if (next == m_columnCustomization) {
        // The header may show a width under a minimum the user let go of.
        applyColumnLayout(m_columnCustomization);
        return;
    }
    m_columnCustomization = next;
    applyColumnLayout(m_columnCustomization);
    saveColumnLayout();
}

void FileTableView::saveColumnLayout()
{
    const QByteArray encoded = m_columnCustomization.encoded();
    const std::optional<QByteArray> stored = m_navigator.effectiveFolderSettings().columnLayout;
    if (stored == encoded)
        return;
    m_navigator.setColumnLayout(encoded);
}

void FileTableView::applyColumnLayout(const ColumnLayout &layout)
{
    QHeaderView *header = horizontalHeader();
    m_applyingLayout = true;
    for (qsizetype visual = 0; visual < layout.columns.size(); ++visual) {
        const ColumnLayout::Column &column = layout.columns.at(visual);
        const std::optional<int> logical = FileTableModel::columnOf(column.id);
        if (!logical)
            continue;
        if (header->visualIndex(*logical) != visual)
            header->moveSection(header->visualIndex(*logical), int(visual));
        header->setSectionHidden(*logical, !column.visible);
        if (column.visible && header->sectionSize(*logical) != column.width)
            header->resizeSection(*logical, column.width);
    }
    m_applyingLayout = false;
    fitColumns();
}

int FileTableView::nameLogical()
{
    return *FileTableModel::columnOf(QStringLiteral("name"));
}

void FileTableView::fitColumns()
{
    const int available = viewport()->width();
    if (available <= 0 || m_applyingLayout)
        return;
    struct Other {
        int logical;
        int wanted;
        int minimum;
    };
    QList<Other> others;
    // The name column at its ideal width fills what the others leave; a
    // width the user gave it is the width it shows.
    std::optional<int> fixedName;
    for (const ColumnLayout::Column &column : m_columnCustomization.columns) {
        const std::optional<int> logical = FileTableModel::columnOf(column.id);
        if (!logical || !column.visible)
            continue;
        // A width the user is dragging counts before it is stored.
        const int wanted = m_draggedWidths.value(*logical, column.width);
        if (*logical == nameLogical()) {
            if (wanted != ColumnLayout::idealWidth(column.id))
                fixedName = wanted;
            continue;
        }
        others.append({*logical, wanted, ColumnLayout::minimumWidth(column.id)});
    }
    // The other columns give up width, down to their minimums, until the
    // name column is its own width, or at least its minimum and the widest of
    // them when it fills.
    const int nameMinimum = ColumnLayout::minimumWidth(QStringLiteral("name"));
    const auto widthAfter = [](const Other &other, int cut) {
        return std::max(other.minimum, std::min(other.wanted, other.wanted - cut));
    };
    int cut = 0;
    for (;; ++cut) {
        int total = 0;
        int widest = 0;
        bool canShrink = false;
        for (const Other &other : std::as_const(others)) {
            total += widthAfter(other, cut);
            widest = std::max(widest, widthAfter(other, cut));
            canShrink = canShrink || widthAfter(other, cut) > other.minimum;
        }
        if (available - total >= fixedName.value_or(std::max(nameMinimum, widest)) || !canShrink)
            break;
    }
    int total = 0;
    QHeaderView *header = horizontalHeader();
    m_applyingLayout = true;
    for (const Other &other : std::as_const(others)) {
        const int width = widthAfter(other, cut);
        total += width;
        if (header->sectionSize(other.logical) != width)
            header->resizeSection(other.logical, width);
    }
    const int name = fixedName.value_or(std::max(nameMinimum, available - total));
    if (header->sectionSize(nameLogical()) != name)
        header->resizeSection(nameLogical(), name);
    m_applyingLayout = false;
}

ColumnLayout FileTableView::layoutFromHeader() const
{
    const QHeaderView *header = horizontalHeader();
    ColumnLayout layout;
    for (int visual = 0; visual < FileTableModel::columnCount_; ++visual) {
        const int logical = header->logicalIndex(visual);
        const QString id = FileTableModel::columnId(logical);
        const bool hidden = header->isSectionHidden(logical);
        // Only a column the user dragged takes its shown width; the others
        // keep theirs (the shown width of a filling name column is not one
        // the user chose).
        int width = m_draggedWidths.value(logical, -1);
        for (const ColumnLayout::Column &column : m_columnCustomization.columns) {
            if (column.id == id && (hidden || width < 0))
                width = column.width;
        }
        layout.columns.append({id, width, !hidden});
    }
    return layout;
}
