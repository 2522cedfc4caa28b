#pragma once

#include "views/sheets/SheetDialog.h"

class FileOperations;
class QLineEdit;

// Gives one item a new name. The rename runs through the file operations,
// which carry the new path into every store and navigator; closing the sheet
// meanwhile cancels neither. A failure shows inside the sheet, and so does
// the reason a typed name is refused.
class RenameSheet final : public SheetDialog {
    Q_OBJECT
public:
    RenameSheet(QString targetPath, FileOperations &operations, LanguageEnvironment &language,
                QWidget *parent);

private:
    void relabel() override;
    void revalidate();
    void submit();

    QString m_targetPath;
    QString m_currentName;
    FileOperations &m_operations;
    QLineEdit *m_field;
    // The name's fault, else the last try's failure.
    QLabel *m_failure;
    QString m_lastFailure;
    QPushButton *m_cancel;
    QPushButton *m_confirm;
};
