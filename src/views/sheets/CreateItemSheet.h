#pragma once

#include "views/sheets/CreateItemKind.h"
#include "views/sheets/SheetDialog.h"

#include <QStringList>

class FileOperations;
class Navigator;
class QLineEdit;

// Asks for the name of a new empty file or folder in the current folder and
// creates it through the file operations, which list the folder again with the
// cursor on the new item. A failed creation shows the system's description
// and the sheet stays open.
class CreateItemSheet final : public SheetDialog {
    Q_OBJECT
public:
    enum class Verdict { blank, invalidCharacter, reservedName, alreadyExists, valid };

    CreateItemSheet(CreateItemKind kind, FileOperations &operations, Navigator &navigator,
                    LanguageEnvironment &language, QWidget *parent);

    // Tested as typed; only surrounding spaces and tabs count for blankness.
    // The loaded names only: a hidden namesake passes here, and the creation
    // (never replacing anything) then fails.
    static Verdict validate(const QString &name, const QStringList &existingNames);

private:
    void relabel() override;
    void revalidate();
    void create();

    CreateItemKind m_kind;
    FileOperations &m_operations;
    Navigator &m_navigator;
    QLineEdit *m_field;
    QLabel *m_check;
    QPushButton *m_cancel;
    QPushButton *m_create;
    QLabel *m_failure;
};
