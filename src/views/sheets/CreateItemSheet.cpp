/*
 * Builds the create sheet: a name field, a check line, Cancel and Create, and a failure line. Each
 * keystroke and each change of the navigator's items reruns revalidate(), which checks the typed
 * name against the loaded item names and enables Create only for a valid verdict. create() passes
 * the name, as typed, to createFile or createFolder. It closes the sheet only when
 * operationErrorText finds no failure; otherwise it shows that failure and stays open.
 */
#include "views/sheets/CreateItemSheet.h"

#include "model/basics/Text.h"
#include "model/files/NewNameValidity.h"
#include "services/language/LanguageEnvironment.h"
#include "state/app/FileOperations.h"
#include "state/navigation/Navigator.h"
#include "views/common/Metrics.h"
#include "views/common/OperationErrorText.h"
#include "views/sheets/SheetText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

CreateItemSheet::CreateItemSheet(CreateItemKind kind, FileOperations &operations,
                                 Navigator &navigator, LanguageEnvironment &language,
                                 QWidget *parent)
    : SheetDialog(language, Metrics::createSheetWidth, parent)
    , m_kind(kind)
    , m_operations(operations)
    , m_navigator(navigator)
    , m_field(new QLineEdit(this))
{
    column()->addWidget(m_field);
    m_check = addMessageRow();
    QHBoxLayout *buttons = addButtonRow();
    m_cancel = addButton(buttons, false);
    m_create = addButton(buttons, true);
    // The failure line goes below the buttons, apart from the check line above them.
    m_failure = addMessageRow();
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_create, &QPushButton::clicked, this, &CreateItemSheet::create);
    connect(m_field, &QLineEdit::textChanged, this, &CreateItemSheet::revalidate);
    // A reload while the sheet is open changes the names already taken.
    connect(&m_navigator, &Navigator::itemsChanged, this, &CreateItemSheet::revalidate);
    // Focus is given on the next event-loop turn, once the sheet is up; with the field as context,
    // the call is dropped if the field is deleted first.
    QTimer::singleShot(0, m_field, [field = m_field] { field->setFocus(); });
    finishSetup();
}

CreateItemSheet::Verdict CreateItemSheet::validate(const QString &name,
                                                   const QStringList &existingNames)
{
    // Only the blank test trims; the fault and duplicate tests below get the name untrimmed.
    if (trimmedSpacesAndTabs(name).isEmpty())
        return Verdict::blank;
    switch (componentFault(name)) {
    case ComponentFault::separator:
        return Verdict::invalidCharacter;
    case ComponentFault::dotName:
        // "." and ".." name the folder itself and its parent, never a new item.
        return Verdict::reservedName;
    case ComponentFault::empty:
    case ComponentFault::none:
        break;
    }
    for (const QString &existing : existingNames) {
        // Any match among the loaded names, as textEquals compares them, refuses the name.
        if (textEquals(existing, name))
            return Verdict::alreadyExists;
    }
    return Verdict::valid;
}

void CreateItemSheet::relabel()
{
    title()->setText(m_kind == CreateItemKind::file ? text("create.title.file")
                                                    : text("create.title.folder"));
    m_field->setPlaceholderText(text("create.field.name"));
    m_cancel->setText(text("create.button.cancel"));
    m_create->setText(text("create.button.create"));
    revalidate();
}

void CreateItemSheet::revalidate()
{
    QStringList names;
    for (const FileItem &item : m_navigator.items())
        names.append(item.name);
    const Verdict verdict = validate(m_field->text(), names);
    m_create->setEnabled(verdict == Verdict::valid);
    // An existing name gets its own text. Every other verdict uses nameFaultText without the colon
    // rule, which gives an empty text for a blank or valid name.
    showMessage(m_check,
                verdict == Verdict::alreadyExists
                    ? text("create.error.alreadyExists")
                    : nameFaultText(language(), m_field->text(), false));
}

void CreateItemSheet::create()
{
    // Create's enabled state holds the last verdict, so a call while it is disabled does nothing.
    if (!m_create->isEnabled())
        return;
    const QString name = m_field->text();  // as typed, spaces included
    const OperationOutcome outcome = m_kind == CreateItemKind::file
        ? m_operations.createFile(name)
        : m_operations.createFolder(name);
    // A failed creation leaves the field as typed, so the name can be edited and tried again.
    if (const std::optional<QString> failure = operationErrorText(language(), outcome)) {
        showMessage(m_failure, *failure);
        return;
    }
    accept();
}
