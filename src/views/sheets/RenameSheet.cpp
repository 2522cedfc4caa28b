#include "views/sheets/RenameSheet.h"

#include "model/files/NewNameValidity.h"
#include "model/files/Paths.h"
#include "platform/files/NativeName.h"
#include "services/language/LanguageEnvironment.h"
#include "state/app/FileOperations.h"
#include "views/common/Metrics.h"
#include "views/common/OperationErrorText.h"
#include "views/sheets/SheetText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

RenameSheet::RenameSheet(QString targetPath, FileOperations &operations,
                         LanguageEnvironment &language, QWidget *parent)
    : SheetDialog(language, Metrics::renameSheetWidth, parent)
    , m_targetPath(std::move(targetPath))
    , m_currentName(NativeName::shown(lastPathComponent(m_targetPath)))
    , m_operations(operations)
    , m_field(new QLineEdit(m_currentName, this))
{
    column()->addWidget(m_field);
    m_failure = addMessageRow();
    QHBoxLayout *buttons = addButtonRow();
    m_cancel = addButton(buttons, false);
    m_confirm = addButton(buttons, true);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_confirm, &QPushButton::clicked, this, &RenameSheet::submit);
    connect(m_field, &QLineEdit::textChanged, this, &RenameSheet::revalidate);
    QTimer::singleShot(0, m_field, [field = m_field] { field->setFocus(); });
    revalidate();
    finishSetup();
}

void RenameSheet::relabel()
{
    title()->setText(text("rename.title"));
    m_field->setPlaceholderText(text("rename.field.newName"));
    m_cancel->setText(text("rename.button.cancel"));
    m_confirm->setText(text("rename.button.confirm"));
    revalidate();
}

void RenameSheet::revalidate()
{
    const NewNameValidity validity = validateNewName(m_field->text(), m_currentName);
    // An unchanged name stays confirmable: it just closes the sheet.
    m_confirm->setEnabled(validity == NewNameValidity::ok
                          || validity == NewNameValidity::unchanged);
    // A refused name says why, as the create sheet does, in place of the
    // last try's failure, which concerned another name; an acceptable name
    // leaves that failure shown until the next try.
    const QString fault = nameFaultText(language(), m_field->text(), true);
    if (!fault.isEmpty())
        m_lastFailure.clear();
    showMessage(m_failure, fault.isEmpty() ? m_lastFailure : fault);
}

void RenameSheet::submit()
{
    const QString newName = m_field->text();
    switch (validateNewName(newName, m_currentName)) {
    case NewNameValidity::empty:
    case NewNameValidity::invalidCharacter:
        return;
    case NewNameValidity::unchanged:
        accept();
        return;
    case NewNameValidity::ok:
        break;
    }
    // The file operations carry the new path everywhere even when this
    // sheet is gone by then; only the closing and the message need the sheet.
    QPointer<RenameSheet> sheet(this);
    LanguageEnvironment &language = this->language();
    m_operations.renameInBackground(
        m_targetPath, newName, [sheet, &language](const OperationOutcome &outcome) {
            if (!sheet)
                return;
            if (const std::optional<QString> failure = operationErrorText(language, outcome)) {
                sheet->m_lastFailure = *failure;
                showMessage(sheet->m_failure, sheet->m_lastFailure);
            } else {
                sheet->accept();
            }
        });
}
