/*
 * Builds the sheet shared by the bookmark and visit-history lists: the PopoverLayout column, whose
 * content is a two-page stack (the empty state, or the list page), and a list page made of the
 * filter field, a divider, a second stack holding the no-match placeholder or the list, and a
 * reserved band below them. Every change to the panel height, the reserved band or either stack's
 * current page ends in fitHeight(), so the sheet's fixed height always follows what is showing.
 * showEvent() runs the subclass's appear() once, then moves the keyboard to the field.
 */
#include "views/popovers/FilteredListSheet.h"

#include "views/common/EmptyStateWidget.h"
#include "views/common/KeyHintBarView.h"
#include "views/common/PopoverTitleBarView.h"
#include "views/common/Style.h"
#include "views/popovers/FieldKeyFilter.h"
#include "views/popovers/PopoverLayout.h"
#include "views/popovers/PopoverList.h"

#include <QLayout>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

// Members are built in the header's declaration order, so m_layout exists and its content column
// is ready before the stacks are added to it; `list` is reparented into m_results by addWidget.
FilteredListSheet::FilteredListSheet(PopoverList *list, LanguageEnvironment &language,
                                     const QString &symbol, int width, QWidget *parent)
    : QWidget(parent)
    , m_language(language)
    , m_layout(std::make_unique<PopoverLayout>(PopoverLayout::build(this, language, symbol)))
    , m_pages(new QStackedWidget(this))
    , m_empty(new EmptyStateWidget(m_pages))
    , m_listPage(new QWidget(m_pages))
    , m_results(new QStackedWidget(m_listPage))
    , m_noMatch(new EmptyStateWidget(m_results))
    , m_list(list)
    , m_reserved(new QWidget(m_listPage))
{
    auto *column = new QVBoxLayout(m_listPage);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The field comes first in the list page's column, so the filter sits above the divider and
    // the results.
    m_field = addPlainField(column, m_listPage);
    column->addWidget(Style::divider(Qt::Horizontal, m_listPage));
    m_results->addWidget(m_noMatch);
    m_results->addWidget(m_list);
    column->addWidget(m_results, 1);
    // The band starts at zero height, so a sheet with nothing laid over it has no gap below the
    // list.
    m_reserved->setFixedHeight(0);
    column->addWidget(m_reserved);
    m_pages->addWidget(m_empty);
    m_pages->addWidget(m_listPage);
    m_layout->content->addWidget(m_pages);
    m_fieldKeys = new FieldKeyFilter(m_field);
    // Only the width is fixed here; the height is set solely by fitHeight().
    setFixedWidth(width);
}

FilteredListSheet::~FilteredListSheet() = default;

void FilteredListSheet::setTitle(const QString &title)
{
    m_layout->titleBar->setTitle(title);
    setWindowTitle(title);
}

void FilteredListSheet::setPanelHeight(int height)
{
    m_panelHeight = height;
    fitHeight();
}

void FilteredListSheet::reserveBelowList(int height)
{
    m_reserved->setFixedHeight(height);
    fitHeight();
}

QRect FilteredListSheet::reservedBand() const
{
    // mapTo gives the band's top-left in the sheet's coordinates: a 48-pixel band that sits 300
    // pixels down in a 480-pixel-wide sheet gives QRect(0, 300, 480, 48).
    return QRect(m_reserved->mapTo(this, QPoint(0, 0)), m_reserved->size());
}

int FilteredListSheet::chromeHeight() const
{
    // The columns stack their rows without spacing: each one's preferred
    // height less its stack's is what surrounds that stack.
    return layout()->totalSizeHint().height() - m_pages->sizeHint().height()
        + m_listPage->layout()->totalSizeHint().height() - m_results->sizeHint().height();
}

void FilteredListSheet::fitHeight()
{
    // Example: panel 200 plus a 48-pixel band gives 248; if the placeholder shows, its chrome of
    // 180 plus its 150-pixel wrapped height lifts this to 330. The floor applies only while the
    // list page shows the placeholder.
    int height = m_panelHeight + m_reserved->height();
    // A sheet sized for a row or two has less room than the placeholder's
    // symbol and title take: it grows while the placeholder shows.
    if (m_pages->currentWidget() == m_listPage && m_results->currentWidget() == m_noMatch)
        height
            = std::max(height, chromeHeight() + m_noMatch->layout()->totalHeightForWidth(width()));
    setFixedHeight(height);
}

void FilteredListSheet::setFieldKeys(FieldKeys keys)
{
    m_fieldKeys->setKeys(std::move(keys));
    updateKeyHints();
}

void FilteredListSheet::updateKeyHints()
{
    m_layout->hintBar->setHints(fieldKey::hints(m_fieldKeys->keys()));
}

void FilteredListSheet::showEmptyState(bool empty)
{
    // Switching pages changes whether the placeholder's floor applies, so the height is fitted
    // again.
    m_pages->setCurrentWidget(empty ? static_cast<QWidget *>(m_empty) : m_listPage);
    fitHeight();
}

void FilteredListSheet::showListOrPlaceholder()
{
    // count() leaves out the room below the rows, so a list holding only that room still shows the
    // placeholder.
    m_results->setCurrentWidget(m_list->rows().count() == 0 ? static_cast<QWidget *>(m_noMatch)
                                                            : m_list);
    fitHeight();
}

void FilteredListSheet::focusFilterOnNextTurn()
{
    // A zero-delay timer with the field as context runs after the current event is handled, and is
    // dropped if the field is destroyed first.
    QTimer::singleShot(0, m_field, [this] { m_field->setFocus(); });
}

void FilteredListSheet::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Hiding and showing the sheet again does not rerun appear().
    if (m_appeared)
        return;
    m_appeared = true;
    if (appear())
        focusFilterOnNextTurn();
}
