/*
 * Builds the delete confirmation: a message that follows the item count, a failure line, and four
 * buttons of which only one pair shows at a time. Before a failure, Cancel and Delete show;
 * startDeletion() runs the deletion in the background and locks them until the outcome arrives.
 * Success closes the sheet. fail() switches to Close, plus Reveal when the outcome names an item;
 * Reveal hands that item to the desktop and closes the sheet. updateButtons() derives every
 * visibility, enabled and default state from m_isDeleting, m_failed and m_revealTarget.
 */
#include "views/sheets/DeleteConfirmSheet.h"
#include "views/common/TextKey.h"

#include "services/desktop/FinderHandoff.h"
#include "services/language/LanguageEnvironment.h"
#include "state/app/FileOperations.h"
#include "state/app/OperationOutcome.h"
#include "views/common/Metrics.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

DeleteConfirmSheet::DeleteConfirmSheet(qint64 count, FileOperations &operations,
                                       FinderHandoff &finder,
                                       FinderHandoff::NotRevealed notRevealed,
                                       LanguageEnvironment &language, QWidget *parent)
    : SheetDialog(language, Metrics::deleteSheetWidth, parent)
    , m_count(count)
    , m_operations(operations)
    , m_finder(finder)
    , m_notRevealed(std::move(notRevealed))
    , m_message(new QLabel(this))
{
    m_message->setWordWrap(true);
    column()->addWidget(m_message);
    m_failure = addMessageRow();
    QHBoxLayout *buttons = addButtonRow();
    m_cancel = addButton(buttons, false);
    m_delete = addButton(buttons, true);
    // Close and Reveal exist from the start but stay hidden until a failure.
    m_close = addButton(buttons, false);
    m_reveal = addButton(buttons, false);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_delete, &QPushButton::clicked, this, &DeleteConfirmSheet::startDeletion);
    connect(m_reveal, &QPushButton::clicked, this, &DeleteConfirmSheet::reveal);
    updateButtons();
    finishSetup();
}

void DeleteConfirmSheet::relabel()
{
    title()->setText(text("delete.title"));
    m_message->setText(
        language().count(textKey("delete.message.one"), textKey("delete.message.other"), m_count));
    m_cancel->setText(text("delete.button.cancel"));
    m_delete->setText(text("delete.button.delete"));
    m_close->setText(text("delete.button.close"));
    m_reveal->setText(text("delete.button.revealInFinder"));
}

void DeleteConfirmSheet::updateButtons()
{
    // Cancel and Delete show only before a failure; while deleting they are disabled but still
    // shown.
    m_cancel->setVisible(!m_failed);
    m_delete->setVisible(!m_failed);
    m_cancel->setEnabled(!m_isDeleting);
    m_delete->setEnabled(!m_isDeleting);
    m_close->setVisible(m_failed);
    // Reveal needs a target as well as a failure.
    m_reveal->setVisible(m_failed && m_revealTarget.has_value());
    // Return reveals in the failed state, and does nothing without a target.
    m_delete->setDefault(!m_failed);
    m_reveal->setDefault(m_failed);
    setBusy(m_isDeleting);
}

void DeleteConfirmSheet::startDeletion()
{
    // Only one deletion per sheet: a second press or any press after a failure does nothing.
    if (m_isDeleting || m_failed)
        return;
    m_isDeleting = true;
    updateButtons();
    // The outcome may arrive after the sheet is deleted; the guarded pointer then drops it.
    QPointer<DeleteConfirmSheet> sheet(this);
    m_operations.deleteMarkedInBackground([sheet](const OperationOutcome &outcome) {
        if (!sheet)
            return;
        if (outcome.succeeded())
            sheet->accept();
        else
            sheet->fail(outcome);
    });
}

void DeleteConfirmSheet::fail(const OperationOutcome &outcome)
{
    // The failure is turned into text by language().text.
    showMessage(m_failure, language().text(*outcome.failure));
    // The reveal target comes from the outcome and may be empty, which keeps Reveal hidden.
    m_revealTarget = outcome.itemToReveal;
    m_isDeleting = false;
    m_failed = true;
    updateButtons();
    // The focused button was hidden; keys go to the sheet again.
    (m_reveal->isVisible() ? m_reveal : m_close)->setFocus();
}

void DeleteConfirmSheet::reveal()
{
    if (m_revealTarget)
        m_finder.reveal(*m_revealTarget, m_notRevealed);
    // The sheet closes whether or not there was a target to reveal.
    accept();
}
