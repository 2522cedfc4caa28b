#include "views/browser/TransferFlow.h"

#include "model/files/PathMapping.h"
#include "model/files/Paths.h"
#include "model/operations/TransferPlan.h"
#include "services/language/LanguageEnvironment.h"
#include "state/app/AppState.h"
#include "state/app/FileOperations.h"
#include "state/navigation/Navigator.h"
#include "views/browser/ContentView.h"
#include "views/common/AlertPresenter.h"
#include "views/common/DestinationChooser.h"
#include "views/common/OperationErrorText.h"

#include <QFileInfo>
#include <QPointer>

namespace {

// The path with every link and ".." resolved; the path itself when it does
// not exist.
QString resolved(const QString &path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? standardizedPath(path) : canonical;
}

// The sources as the file system reaches them: their folders resolved, the
// items themselves not (a marked link to a folder moves as a link).
QStringList resolvedSources(const QStringList &sources)
{
    QStringList paths;
    for (const QString &source : sources) {
        const QString standardized = standardizedPath(source);
        const std::optional<QString> parent = parentPath(standardized);
        paths.append(
            parent ? appendingPathComponent(resolved(*parent), lastPathComponent(standardized))
                   : standardized);
    }
    return paths;
}

QStringList pathsOf(const QList<FileItem> &items)
{
    QStringList paths;
    for (const FileItem &item : items)
        paths.append(item.url);
    return paths;
}

}  // namespace

TransferFlow::TransferFlow(ContentView &pane, AppState &appState, DestinationChooser &chooser,
                           AlertPresenter &alerts, LanguageEnvironment &language)
    : QObject(&pane)
    , m_pane(pane)
    , m_appState(appState)
    , m_chooser(chooser)
    , m_alerts(alerts)
    , m_language(language)
{
    connect(&pane, &ContentView::destinationChoiceRequested, this,
            &TransferFlow::chooseDestination);
}

void TransferFlow::chooseDestination(TransferMode mode)
{
    DestinationChooser::Request request {m_pane.navigator().currentPath(), {}, {}, {}};
    if (mode == TransferMode::move) {
        request.title = m_language.text(QStringLiteral("content.panel.moveTitle"));
        request.message = m_language.text(QStringLiteral("content.panel.moveMessage"));
        request.prompt = m_language.text(QStringLiteral("content.panel.movePrompt"));
    } else {
        request.title = m_language.text(QStringLiteral("content.panel.copyTitle"));
        request.message = m_language.text(QStringLiteral("content.panel.copyMessage"));
        request.prompt = m_language.text(QStringLiteral("content.panel.copyPrompt"));
    }
    const QPointer<TransferFlow> self(this);
    m_chooser.choose(&m_pane, request, [self, mode](const QString &folder) {
        if (self)
            self->startTransfer(mode, folder);
    });
}

std::optional<QString> TransferFlow::refusal(TransferMode mode, const QString &destination,
                                             const QStringList &sources) const
{
    if (mode == TransferMode::move
        && standardizedPath(destination) == standardizedPath(m_pane.navigator().currentPath()))
        return m_language.text(QStringLiteral("content.error.sameFolderMove"));
    // By the paths as typed and as the file system resolves them, so that a
    // link to the folder or a spelling through one is no way around it.
    std::optional<QString> holder = sourceHoldingDestination(sources, destination);
    if (!holder) {
        const QStringList resolvedPaths = resolvedSources(sources);
        if (const auto found = sourceHoldingDestination(resolvedPaths, resolved(destination)))
            holder = sources.at(resolvedPaths.indexOf(*found));
    }
    if (holder)
        return m_language.text(QStringLiteral("content.error.intoOwnSubfolder"))
            .arg(lastPathComponent(*holder));
    return std::nullopt;
}

void TransferFlow::startTransfer(TransferMode mode, const QString &destination)
{
    const QStringList sources = pathsOf(m_pane.navigator().view().markedItems());
    if (sources.isEmpty())
        return;
    if (const std::optional<QString> refused = refusal(mode, destination, sources)) {
        m_alerts.showWarning(&m_pane, *refused);
        return;
    }
    // The destination's names are read on the worker: a folder of 100,000
    // items never holds up the window.
    const QPointer<TransferFlow> flow(this);
    m_appState.fileOperations().existingNamesInBackground(
        destination, [flow, mode, destination, sources](const QSet<QString> &names) {
            if (flow)
                flow->transferOrAsk(mode, destination, sources, names);
        });
}

void TransferFlow::transferOrAsk(TransferMode mode, const QString &destination,
                                 const QStringList &sources, QSet<QString> taken)
{
    const QStringList conflicts = conflictingSources(sources, taken);
    if (!conflicts.isEmpty()) {
        // The items that go in under their own names take them as well.
        for (const QString &source : sources)
            taken.insert(lastPathComponent(source));
        m_pane.setActiveSheet(
            ActiveSheet {ActiveSheet::Conflict {mode, destination, conflicts, std::move(taken)}});
        return;
    }
    const QPointer<ContentView> pane(&m_pane);
    AlertPresenter &alerts = m_alerts;
    const LanguageEnvironment &language = m_language;
    transfer(mode, destination, {}, [pane, &alerts, &language](const OperationOutcome &outcome) {
        const std::optional<QString> failure = operationErrorText(language, outcome);
        if (failure && pane)
            alerts.showWarning(pane, *failure);
    });
}

void TransferFlow::resolveConflicts(TransferMode mode, const QString &destination,
                                    const QList<ConflictResolution> &resolutions, Answer answer)
{
    const LanguageEnvironment &language = m_language;
    transfer(mode, destination, resolutions, [answer, &language](const OperationOutcome &outcome) {
        answer(operationErrorText(language, outcome));
    });
}

void TransferFlow::transfer(TransferMode mode, const QString &destination,
                            const QList<ConflictResolution> &resolutions,
                            std::function<void(const OperationOutcome &)> done)
{
    // The completion hangs on the file operations: a closed sheet or a
    // closed pane never drops what follows the file steps.
    m_appState.fileOperations().transferMarkedInBackground(mode, destination, resolutions,
                                                           std::move(done));
}
