/*
 * A base for fixed-width, window-modal sheets. The constructor builds a column with a title.
 * Subclasses add message and button rows through the protected helpers, then call finishSetup so
 * relabel runs once and again on each language change. present sizes the height before opening.
 * From then on every layout request recomputes the height, so showing a message row or rewrapping
 * text grows or shrinks the dialog while its width stays fixed.
 */
#include "views/popovers/SheetDialog.h"

#include "services/language/LanguageEnvironment.h"
#include "views/common/Metrics.h"
#include "views/common/Style.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

SheetDialog::SheetDialog(LanguageEnvironment &language, int width, QWidget *parent)
    : QDialog(parent)
    , m_language(language)
    , m_column(new QVBoxLayout(this))
    , m_title(new QLabel(this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::WindowModal);
    setFixedWidth(width);
    m_column->setContentsMargins(Metrics::sheetInset, Metrics::sheetInset, Metrics::sheetInset,
                                 Metrics::sheetInset);
    m_column->setSpacing(Metrics::sheetSpacing);
    // The layout may not size the dialog: QLayout::SetFixedSize would shrink
    // it to its contents' width. The height alone follows the rows.
    m_column->setSizeConstraint(QLayout::SetNoConstraint);
    m_title->setFont(Style::headline());
    m_title->setWordWrap(true);
    m_column->addWidget(m_title);
}

void SheetDialog::finishSetup()
{
    // relabel is pure virtual, so the base constructor can't call it; subclasses call finishSetup
    // once their own widgets exist.
    relabel();
    connect(&m_language, &LanguageEnvironment::bundleChanged, this, &SheetDialog::relabel);
}

void SheetDialog::present()
{
    fitHeight();
    open();
}

bool SheetDialog::event(QEvent *event)
{
    // A row shown or hidden, or a text rewrapped, asks for a new layout.
    if (event->type() == QEvent::LayoutRequest)
        fitHeight();
    return QDialog::event(event);
}

void SheetDialog::fitHeight()
{
    // Activating first brings the layout's numbers up to date with rows just shown or hidden.
    // Word-wrapped labels give the layout a height-for-width, so the height is taken at the fixed
    // width. If the minimum height is larger, it wins.
    m_column->activate();
    const int height = m_column->hasHeightForWidth() ? m_column->totalHeightForWidth(width())
                                                     : m_column->totalSizeHint().height();
    setFixedHeight(std::max(height, m_column->totalMinimumSize().height()));
}

QString SheetDialog::text(const char *key) const
{
    return m_language.text(QString::fromLatin1(key));
}

QLabel *SheetDialog::addMessageRow()
{
    auto *row = new QLabel(this);
    row->setFont(Style::callout());
    row->setWordWrap(true);
    Style::setTextColor(*row, Style::error(row->palette()));
    row->hide();
    m_column->addWidget(row);
    return row;
}

void SheetDialog::showMessage(QLabel *row, const QString &message)
{
    row->setText(message);
    // An empty message hides the row, so showMessage(row, QString()) clears it.
    row->setVisible(!message.isEmpty());
}

QHBoxLayout *SheetDialog::addButtonRow()
{
    auto *row = new QHBoxLayout;
    // m_busy stays null until addButtonRow runs, which is why setBusy checks it before use.
    m_busy = new QProgressBar(this);
    m_busy->setRange(0, 0);  // indeterminate
    m_busy->setTextVisible(false);
    m_busy->setMaximumWidth(48);
    m_busy->hide();
    row->addWidget(m_busy);
    row->addStretch(1);
    m_column->addLayout(row);
    return row;
}

QPushButton *SheetDialog::addButton(QHBoxLayout *row, bool isDefault)
{
    auto *button = new QPushButton(this);
    // With autoDefault off, a button never becomes the default by taking focus. Only the one
    // created with isDefault answers Return.
    button->setAutoDefault(false);
    button->setDefault(isDefault);
    row->addWidget(button);
    return button;
}

void SheetDialog::setBusy(bool busy)
{
    if (m_busy)
        m_busy->setVisible(busy);
}
