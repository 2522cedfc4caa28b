#pragma once

#include "model/operations/ConflictResolution.h"
#include "views/browser/SheetRequests.h"

#include <QObject>
#include <QSet>

#include <functional>
#include <optional>

class AlertPresenter;
class AppState;
class ContentView;
class DestinationChooser;
class LanguageEnvironment;
struct OperationOutcome;

// Moves or copies the pane's marked items: the folder chooser, the refusals
// (a move into the folder the items are in, a folder into its own subtree),
// then either the conflict sheet (through the pane's activeSheet) or the
// transfer at once. The file steps run on the file operations' worker; their
// outcome arrives through them, so nothing here waits or blocks.
// GUI thread; everything handed in outlives the flow.
class TransferFlow final : public QObject {
    Q_OBJECT
public:
    // Receives the error text of a conflict-sheet transfer, none on success.
    using Answer = std::function<void(const std::optional<QString> &error)>;

    TransferFlow(ContentView &pane, AppState &appState, DestinationChooser &chooser,
                 AlertPresenter &alerts, LanguageEnvironment &language);

    // Opens the chooser at the current folder; a confirmed folder goes on to
    // startTransfer.
    void chooseDestination(TransferMode mode);
    // Refuses with an alert, asks about clashing names, or transfers at once
    // (a failure then shows in an alert).
    void startTransfer(TransferMode mode, const QString &destination);
    // The conflict sheet's answer: transfers with the resolutions, in the
    // order of the clashing items, and answers with the outcome.
    void resolveConflicts(TransferMode mode, const QString &destination,
                          const QList<ConflictResolution> &resolutions, Answer answer);

private:
    // The refusal's text when the transfer may not start.
    std::optional<QString> refusal(TransferMode mode, const QString &destination,
                                   const QStringList &sources) const;
    // With the sources that clash with the destination's names: the conflict
    // sheet, else the transfer at once.
    void transferOrAsk(TransferMode mode, const QString &destination, const QStringList &sources,
                       QSet<QString> taken);
    void transfer(TransferMode mode, const QString &destination,
                  const QList<ConflictResolution> &resolutions,
                  std::function<void(const OperationOutcome &)> done);

    ContentView &m_pane;
    AppState &m_appState;
    DestinationChooser &m_chooser;
    AlertPresenter &m_alerts;
    LanguageEnvironment &m_language;
};
