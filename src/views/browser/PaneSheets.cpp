/*
 * Turns the pane's four optional request fields into sheets. Each change signal reduces its field
 * to an identity string, or to nullopt when the field is empty, and hands that to the field's
 * RequestedSheet, whose factory reads the field again when it builds the sheet. The active field
 * holds a variant and yields either a conflict sheet or a batch rename sheet. Callbacks that may
 * run after their objects are gone hold QPointers and drop the answer in that case.
 */
#include "views/browser/PaneSheets.h"

#include "model/files/Paths.h"
#include "model/operations/BatchRenameRule.h"
#include "state/app/AppState.h"
#include "state/app/FileOperations.h"
#include "views/browser/ContentView.h"
#include "views/browser/FileTableView.h"
#include "views/browser/RequestedSheet.h"
#include "views/browser/TransferFlow.h"
#include "views/common/OperationErrorText.h"
#include "views/sheets/BatchRenameSheet.h"
#include "views/sheets/ConflictResolutionSheet.h"
#include "views/sheets/CreateItemSheet.h"
#include "views/sheets/DeleteConfirmSheet.h"
#include "views/sheets/RenameSheet.h"

#include <QPointer>
#include <QTimer>

namespace {

// The identity goes through QVariant to a string, so any identity type that QVariant can turn into
// a string can key a sheet.
template<typename Request>
std::optional<QString> identityOf(const std::optional<Request> &request)
{
    if (!request)
        return std::nullopt;
    return QVariant::fromValue(request->identity()).toString();
}

}  // namespace

PaneSheets::PaneSheets(ContentView &pane, AppState &appState, TransferFlow &transfers,
                       FinderHandoff &finder, LanguageEnvironment &language)
    : QObject(&pane)
    , m_pane(pane)
    , m_appState(appState)
    , m_transfers(transfers)
    , m_finder(finder)
    , m_language(language)
{
    ContentView *const view = &pane;
    // The table takes the keys again once the sheet is gone.
    const auto refocus = [view] { view->takeKeyboardBack(); };

    // Each factory dereferences its field without a check, so it may only run while the field
    // holds a value; the field is read when the sheet is built, not when the request was made.
    m_rename = new RequestedSheet(
        [this] {
            return new RenameSheet(m_pane.renameTarget()->url, m_appState.fileOperations(),
                                   m_language, m_pane.window());
        },
        [view] { view->setRenameTarget(std::nullopt); }, refocus, this);
    m_delete = new RequestedSheet(
        [this] {
            // Said in the pane: the sheet is gone by then.
            const auto notRevealed = [pane = QPointer<ContentView>(&m_pane)](
                                         const QString &folder, const FileOpenFailure &reason) {
                if (pane)
                    pane->tellFileNotOpened(folder, reason);
            };
            return new DeleteConfirmSheet(m_pane.deleteRequest()->count,
                                          m_appState.fileOperations(), m_finder, notRevealed,
                                          m_language, m_pane.window());
        },
        [view] { view->setDeleteRequest(std::nullopt); }, refocus, this);
    m_create = new RequestedSheet(
        [this] {
            return new CreateItemSheet(*m_pane.createItemKind(), m_appState.fileOperations(),
                                       m_pane.navigator(), m_language, m_pane.window());
        },
        [view] { view->setCreateItemKind(std::nullopt); }, refocus, this);
    m_active = new RequestedSheet([this] { return makeActiveSheet(); },
                                  [view] { view->setActiveSheet(std::nullopt); }, refocus, this);

    connect(&pane, &ContentView::renameTargetChanged, this,
            [this] { m_rename->follow(identityOf(m_pane.renameTarget())); });
    connect(&pane, &ContentView::deleteRequestChanged, this,
            [this] { m_delete->follow(identityOf(m_pane.deleteRequest())); });
    connect(&pane, &ContentView::createItemKindChanged, this, [this] {
        const std::optional<CreateItemKind> &kind = m_pane.createItemKind();
        // A create kind has no identity(), so its raw value serves as the key; the same kind asked
        // for twice gives the same key.
        m_create->follow(kind ? std::optional<QString>(rawValue(*kind)) : std::nullopt);
    });
    connect(&pane, &ContentView::activeSheetChanged, this,
            [this] { m_active->follow(identityOf(m_pane.activeSheet())); });
}

SheetDialog *PaneSheets::renameSheet() const
{
    return m_rename->sheet();
}

SheetDialog *PaneSheets::deleteSheet() const
{
    return m_delete->sheet();
}

SheetDialog *PaneSheets::createSheet() const
{
    return m_create->sheet();
}

SheetDialog *PaneSheets::activeSheet() const
{
    return m_active->sheet();
}

SheetDialog *PaneSheets::makeActiveSheet()
{
    const ActiveSheet &active = *m_pane.activeSheet();
    // Conflict is checked first and any other alternative is taken as a batch rename; std::get
    // would throw if the variant held something else.
    if (const auto *conflict = std::get_if<ActiveSheet::Conflict>(&active.sheet)) {
        const QPointer<TransferFlow> transfers(&m_transfers);
        // Mode and destination are copied out because the callback may run after the pane's field,
        // which `conflict` points into, has been reset.
        const TransferMode mode = conflict->mode;
        const QString destination = conflict->destination;
        return new ConflictResolutionSheet(
            conflict->conflicts, lastPathComponent(standardizedPath(destination)),
            conflict->takenNames,
            [transfers, mode, destination](const QList<ConflictResolution> &resolutions,
                                           const ConflictResolutionSheet::Answer &answer) {
                if (transfers)
                    transfers->resolveConflicts(mode, destination, resolutions, answer);
            },
            m_language, m_pane.window());
    }
    const auto &batch = std::get<ActiveSheet::BatchRename>(active.sheet);
    // Guarded so that a batch rename answered after this object is destroyed is dropped.
    const QPointer<PaneSheets> self(this);
    // The marked items are taken as they are when the sheet is built.
    return new BatchRenameSheet(
        m_pane.navigator().view().markedItems(), batch.existingNames,
        [self](const BatchRenameRule &rule, const BatchRenameSheet::Answer &answer) {
            if (self)
                self->applyBatchRename(rule, answer);
        },
        m_language, m_pane.window());
}

void PaneSheets::applyBatchRename(const BatchRenameRule &rule,
                                  std::function<void(const std::optional<QString> &)> answer)
{
    // A local reference lets the completion capture the language alone rather than this, so it
    // does not depend on PaneSheets still existing when the background rename ends.
    const LanguageEnvironment &language = m_language;
    m_appState.fileOperations().batchRenameMarkedInBackground(
        rule, [answer, &language](const OperationOutcome &outcome) {
            // The outcome becomes the optional text that the sheet's answer expects.
            answer(operationErrorText(language, outcome));
        });
}
