#include "views/popovers/FilteredListSheet.h"

#include "views/common/EmptyStateWidget.h"
#include "views/common/PopoverTitleBarView.h"
#include "views/common/Style.h"
#include "views/popovers/FieldKeyFilter.h"
#include "views/popovers/PopoverLayout.h"
#include "views/popovers/PopoverList.h"

#include <QLineEdit>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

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
{
    auto *column = new QVBoxLayout(m_listPage);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_field = addPlainField(column, m_listPage);
    column->addWidget(Style::divider(Qt::Horizontal, m_listPage));
    m_results->addWidget(m_noMatch);
    m_results->addWidget(m_list);
    column->addWidget(m_results, 1);
    m_pages->addWidget(m_empty);
    m_pages->addWidget(m_listPage);
    m_layout->content->addWidget(m_pages);
    m_fieldKeys = new FieldKeyFilter(m_field);
    setFixedWidth(width);
}

FilteredListSheet::~FilteredListSheet() = default;

void FilteredListSheet::setTitle(const QString &title)
{
    m_layout->titleBar->setTitle(title);
    setWindowTitle(title);
}

void FilteredListSheet::setFieldKeys(FieldKeys keys)
{
    m_fieldKeys->setKeys(std::move(keys));
}

void FilteredListSheet::showEmptyState(bool empty)
{
    m_pages->setCurrentWidget(empty ? static_cast<QWidget *>(m_empty) : m_listPage);
}

void FilteredListSheet::showListOrPlaceholder()
{
    m_results->setCurrentWidget(m_list->rows().count() == 0 ? static_cast<QWidget *>(m_noMatch)
                                                            : m_list);
}

void FilteredListSheet::focusFilterOnNextTurn()
{
    QTimer::singleShot(0, m_field, [this] { m_field->setFocus(); });
}

void FilteredListSheet::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_appeared)
        return;
    m_appeared = true;
    if (appear())
        focusFilterOnNextTurn();
}
