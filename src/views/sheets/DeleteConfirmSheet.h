#pragma once

#include "services/desktop/FinderHandoff.h"
#include "views/sheets/SheetDialog.h"

#include <optional>

class FileOperations;
struct OperationOutcome;

// Asks before the marked items go to the Trash, then waits and reports. A
// failure stays inside the sheet, with the failing item to reveal; nothing
// is ever deleted past the Trash. Closing the sheet lets the deletion finish.
class DeleteConfirmSheet final : public SheetDialog {
    Q_OBJECT
public:
    // The sheet closes as it reveals: `notRevealed` is told, maybe after the
    // sheet is gone, when nothing could show the item.
    DeleteConfirmSheet(qint64 count, FileOperations &operations, FinderHandoff &finder,
                       FinderHandoff::NotRevealed notRevealed, LanguageEnvironment &language,
                       QWidget *parent);

private:
    void relabel() override;
    void startDeletion();
    void fail(const OperationOutcome &outcome);
    void reveal();
    void updateButtons();

    qint64 m_count;
    FileOperations &m_operations;
    FinderHandoff &m_finder;
    FinderHandoff::NotRevealed m_notRevealed;
    QLabel *m_message;
    QLabel *m_failure;
    QPushButton *m_cancel;
    QPushButton *m_delete;
    QPushButton *m_close;
    QPushButton *m_reveal;
    bool m_isDeleting = false;
    bool m_failed = false;
    std::optional<QString> m_revealTarget;
};
