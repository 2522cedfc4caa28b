#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class AppState;
struct BatchRenameRule;
class ContentView;
class FinderHandoff;
class LanguageEnvironment;
class RequestedSheet;
class SheetDialog;
class TransferFlow;

// Shows the pane's sheets from its four request fields: rename, delete
// confirmation, create item, and the active sheet (batch rename or a move or
// copy's conflicts). Each closing clears its field and gives the keyboard
// back to the table. The operations the sheets start hang on the AppState,
// so closing a sheet cancels none of them. GUI thread; everything handed in
// outlives this object, which the pane owns.
class PaneSheets final : public QObject {
    Q_OBJECT
public:
    PaneSheets(ContentView &pane, AppState &appState, TransferFlow &transfers,
               FinderHandoff &finder, LanguageEnvironment &language);

    // The sheet each field shows now; null while none is up.
    SheetDialog *renameSheet() const;
    SheetDialog *deleteSheet() const;
    SheetDialog *createSheet() const;
    SheetDialog *activeSheet() const;

private:
    SheetDialog *makeActiveSheet();
    void applyBatchRename(const BatchRenameRule &rule,
                          std::function<void(const std::optional<QString> &)> answer);

    ContentView &m_pane;
    AppState &m_appState;
    TransferFlow &m_transfers;
    FinderHandoff &m_finder;
    LanguageEnvironment &m_language;
    RequestedSheet *m_rename;
    RequestedSheet *m_delete;
    RequestedSheet *m_create;
    RequestedSheet *m_active;
};
