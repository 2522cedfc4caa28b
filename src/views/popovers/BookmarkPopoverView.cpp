/*
 * Builds the bookmark sheet around a `BookmarkListView` whose model it creates. The constructor
 * links the filter field to the model's query, row clicks to selection, and store and language
 * changes to redrawing. `updateContent` sizes the panel from the stored count, chooses the empty
 * state, rebuilds the rows and updates the key hints. `relabel` sets every text from the current
 * language bundle.
 */
#include "views/popovers/BookmarkPopoverView.h"

#include "services/language/LanguageEnvironment.h"
#include "services/stores/BookmarkStore.h"
#include "state/lists/BookmarkPopoverModel.h"
#include "views/common/EmptyStateWidget.h"
#include "views/common/TextKey.h"
#include "views/popovers/BookmarkListView.h"
#include "views/popovers/PopoverLayout.h"

#include <QKeyEvent>
#include <QLineEdit>

// The base class receives the list built here, so the `static_cast` below holds. `m_model` is read
// from `m_list` and must stay declared after it.
BookmarkPopoverView::BookmarkPopoverView(BookmarkStore &store, AppState &appState,
                                         LanguageEnvironment &language, QWidget *parent)
    : FilteredListSheet(new BookmarkListView(new BookmarkPopoverModel(store, appState)), language,
                        QStringLiteral("bookmark.fill"), fixedWidth, parent)
    , m_store(store)
    , m_list(static_cast<BookmarkListView *>(FilteredListSheet::list()))
    , m_model(&m_list->model())
{
    setFieldKeys(fieldKeys());
    // The label is read again each time the menu is built, so it follows the interface language;
    // the action removes the clicked row's bookmark.
    m_list->setRowMenu(
        [this] { return this->language().text(QStringLiteral("bookmark.button.delete")); },
        [this](qsizetype row) { m_model->remove(m_list->idAt(row)); });
    connect(m_list, &PopoverList::rowClicked, this, [this](qsizetype row) {
        // A row with no bookmark gives a null id and is ignored.
        if (const QUuid id = m_list->idAt(row); !id.isNull())
            m_model->select(id);
    });
    connect(filterField(), &QLineEdit::textEdited, m_model, &BookmarkPopoverModel::setFilterQuery);
    connect(m_model, &BookmarkPopoverModel::filterQueryChanged, this, [this](const QString &q) {
        // `setText` does not emit `textEdited`, so nothing loops back to the model; the comparison
        // leaves a field that already matches, and its cursor, as they are.
        if (filterField()->text() != q)
            filterField()->setText(q);
        updateContent();
    });
    connect(m_model, &BookmarkPopoverModel::selectedIDChanged, m_list,
            &BookmarkListView::showSelection);
    connect(m_model, &BookmarkPopoverModel::filterFocusRequested, this,
            &BookmarkPopoverView::focusFilterOnNextTurn);
    connect(&m_store, &BookmarkStore::bookmarksChanged, this, &BookmarkPopoverView::updateContent);
    connect(&language, &LanguageEnvironment::bundleChanged, this, &BookmarkPopoverView::relabel);
    relabel();
    updateContent();
}

bool BookmarkPopoverView::appear()
{
    m_model->appear();
    updateContent();
    // Reports whether the store holds any bookmark at all, whatever the filter.
    return !m_store.bookmarks().isEmpty();
}

void BookmarkPopoverView::relabel()
{
    const LanguageEnvironment &lang = language();
    setTitle(lang.text(QStringLiteral("app.menu.bookmarks")));
    emptyState()->setContent(QStringLiteral("bookmark.slash"),
                             lang.text(QStringLiteral("bookmark.empty")),
                             lang.text(QStringLiteral("bookmark.emptyHint")));
    filterField()->setPlaceholderText(lang.text(QStringLiteral("bookmark.filter.placeholder")));
    noMatchState()->setContent(QStringLiteral("magnifyingglass"),
                               lang.text(QStringLiteral("bookmark.filter.noMatch")), QString());
    showListOrPlaceholder();  // a title of another length may need other room
}

void BookmarkPopoverView::updateContent()
{
    // The height follows the stored count, not the filtered one, so typing a filter does not
    // resize the sheet.
    const qsizetype stored = m_store.bookmarks().size();
    setPanelHeight(BookmarkPopoverModel::panelHeight(stored));
    showEmptyState(stored == 0);
    m_list->refresh();
    showListOrPlaceholder();
    updateKeyHints();
}

FieldKeys BookmarkPopoverView::fieldKeys()
{
    // Up and Down step the selection when Alt is not held, and move the bookmark when it is; the
    // reorder hint shows only while reordering is possible.
    FieldKeys keys {
        {{Qt::Key_Up, Qt::Key_Down},
         fieldKey::notRepeatedWithout(Qt::AltModifier),
         fieldKey::stepping([this](int by) { m_model->stepSelection(by); }),
         {QStringLiteral("↑↓"), textKey("bookmark.hint.move")}},
        // Alt moves the bookmark; taken but ignored while filtered.
        {{Qt::Key_Up, Qt::Key_Down},
         fieldKey::notRepeatedWith(Qt::AltModifier),
         fieldKey::stepping([this](int by) { m_model->reorder(by); }),
         {QStringLiteral("Alt+↑↓"), textKey("bookmark.hint.reorder"),
          [this] { return m_model->canReorder(); }}},
    };
    // The shared list keys are appended, with the hints for opening, deleting and closing.
    keys.append(listKeys(m_model,
                         {textKey("bookmark.hint.open"), textKey("bookmark.hint.delete"),
                          textKey("bookmark.hint.close")}));
    return keys;
}
