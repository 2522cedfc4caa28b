#include "views/browser/ContentView.h"

#include "model/files/PathMapping.h"
#include "model/files/Paths.h"
#include "model/keys/KeyBindingMap.h"
#include "model/keys/KeyCommandTable.h"
#include "model/keys/KeyPress.h"
#include "model/operations/ErrorReason.h"
#include "platform/desktop/ProcessLauncher.h"
#include "platform/files/NativeName.h"
#include "platform/preview/PreviewPanel.h"
#include "services//desktop/QuickLookPreviewController.h"
#include "services/desktop/LaunchFailureText.h"
#include "services/keys/KeyEventMonitor.h"
#include "services/keys/KeyEventTranslator.h"
#include "services/language/LanguageEnvironment.h"
#include "services/logging/Log.h"
#include "services/stores/AppSettingsStore.h"
#include "services/stores/BookmarkStore.h"
#include "services/stores/TagStore.h"
#include "services/terminals/TerminalService.h"
#include "state/app/AppState.h"
#include "state/app/FileOperations.h"
#include "state/app/ViewOptionsStore.h"
#include "state/navigation/Navigator.h"
#include "state/palette/CommandPaletteStore.h"
#include "views/browser/AddressBarView.h"
#include "views/browser/FileTableContextMenu.h"
#include "views/browser/FileTableView.h"
#include "views/browser/PaneContextMenu.h"
#include "views/browser/PaneToasts.h"
#include "views/browser/PaneToolbar.h"
#include "views/browser/PreviewHost.h"
#include "views/common/AlertPresenter.h"
#include "views/common/Metrics.h"
#include "views/common/Style.h"
#include "views/common/TextEditing.h"
#include "views/popovers/PopoverLayout.h"

#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QKeySequence>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

namespace {

bool isContextMenuKey(const QKeyEvent &event)
{
    const QKeySequence pressed(event.keyCombination());
    for (const char *key : contextMenuKeys) {
        if (pressed == QKeySequence(QLatin1String(key), QKeySequence::PortableText))
            return true;
    }
    return false;
}

// The command as the log shows it: its case name, and a payload in
// parentheses ("sortBy(size)", "assignTag(3)").
QString describe(const KeyCommand &command)
{
    QString text = rawValue(command.kind());
    if (const std::optional<SortKey> key = command.sortKey())
        text += QLatin1Char('(') + rawValue(*key) + QLatin1Char(')');
    if (const std::optional<qint64> index = command.paletteIndex())
        text += QLatin1Char('(') + QString::number(*index) + QLatin1Char(')');
    return text;
}

// What a failed hand-off says about itself.
LocalizedText describe(const std::exception &error)
{
    if (const auto *missing = dynamic_cast<const TerminalServiceError *>(&error))
        return missing->errorDescription();
    if (const auto *launch = dynamic_cast<const ProcessLaunchError *>(&error))
        return launchFailureText(*launch);
    // Any other failure's own text is for the log, in English.
    return ErrorReason::of(0);
}

// A failed hand-off as the log tells it: the description the user reads,
// then the failure's own words (the program, the system's reason), which the
// description leaves out and a diagnosis needs.
QString forLog(const QString &description, const std::exception &error)
{
    if (dynamic_cast<const TerminalServiceError *>(&error))
        return description;
    return description + QStringLiteral(" (") + QString::fromUtf8(error.what()) + QLatin1Char(')');
}

// Why opening the terminal failed, for the user: a terminal that is not
// installed (WezTerm, the default, seldom is) names the setting that picks
// another.
LocalizedText terminalFailureNotice(const std::exception &error)
{
    if (const auto *missing = dynamic_cast<const TerminalServiceError *>(&error))
        return LocalizedText::fromKey(
            QStringLiteral(QT_TRID_NOOP("terminal.failure.notInstalledChooseAnother")),
            {terminalAppDisplayName(missing->app())});
    return describe(error);
}

}  // namespace

ContentView::ContentView(Navigator &navigator, AppState &appState, AppSettingsStore &appSettings,
                         BookmarkStore &bookmarks, TagStore &tags, ViewOptionsStore &viewOptions,
                         TerminalService &terminal, const ViewEnvironment &environment,
                         QWidget *parent)
    : QWidget(parent)
    , m_navigator(navigator)
    , m_appState(appState)
    , m_appSettings(appSettings)
    , m_bookmarks(bookmarks)
    , m_viewOptions(viewOptions)
    , m_terminal(terminal)
    , m_environment(environment)
    , m_toolbar(new PaneToolbar(navigator, appState, appSettings, viewOptions, environment.language,
                                this))
    , m_table(
          new FileTableView(navigator, appSettings, tags, &viewOptions, environment.language, this))
    , m_addressBar(new AddressBarView(navigator, appState, bookmarks, environment.language, this))
    , m_toasts(new PaneToasts(*this, environment.language, environment.scheduler))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolbar);
    layout->addWidget(Style::divider(Qt::Horizontal, this));
    layout->addWidget(m_table, 1);
    layout->addWidget(Style::divider(Qt::Horizontal, this));
    layout->addWidget(m_addressBar);
    setMinimumWidth(Metrics::paneMinimumWidth);
    // The bar moves whenever the pane's height or the bar's own changes.
    m_addressBar->installEventFilter(this);

    connect(m_toolbar, &PaneToolbar::commandTriggered, this, &ContentView::runToolbarCommand);
    connect(this, &ContentView::showViewOptionsChanged, this, &ContentView::presentViewOptions);
    connect(&m_navigator, &Navigator::currentPathChanged, this, &ContentView::updateTitle);
    connect(&m_navigator, &Navigator::undecodableItemRefused, this,
            &ContentView::refuseUndecodableItem);
    connect(&m_navigator, &Navigator::fileNotOpened, this, &ContentView::tellFileNotOpened);
    updateTitle();

    m_table->setOnContextMenuCommand([this](const KeyCommand &command) { dispatch(command); });
    m_contextMenu = new PaneContextMenu(*this, environment.applications, environment.language);
    m_tableContextMenu = new FileTableContextMenu(*m_table, appSettings, environment.applications,
                                                  environment.language);
    // On the next turn: the command may come from the key handler, which must
    // not run the menu inside itself.
    connect(this, &ContentView::contextMenuRequested, m_contextMenu, &PaneContextMenu::open,
            Qt::QueuedConnection);
    if (environment.previewPanel)
        new PreviewHost(*this, *environment.previewPanel);
    connect(this, &ContentView::showViewOptionsChanged, m_table,
            &FileTableView::setViewOptionsOpen);
    connect(this, &ContentView::isPreviewOpenChanged, m_table, &FileTableView::setPreviewOpen);

    m_keyMonitor = std::make_unique<KeyEventMonitor>(
        [this]() -> QWindow * { return window()->windowHandle(); },
        [this](QKeyEvent &event) {
            return handleKeyPress(event) ? KeyEventMonitor::Disposition::consume
                                         : KeyEventMonitor::Disposition::passOn;
        });
}

ContentView::~ContentView()
{
    // Before the pane is half gone: a popover hidden while it is deleted
    // would call back into it.
    if (m_viewOptionsPopover) {
        m_viewOptionsPopover->forgetOwner();
        delete m_viewOptionsPopover;
    }
}

// --- Keys ----------------------------------------------------------------------------

bool ContentView::handleKeyPress(QKeyEvent &event)
{
    const std::optional<KeyPress> press = translateKeyEvent(event);
    if (!press)
        return false;
    // A debug line: it records what the user types, so it goes out only
    // while debug logging is on.
    ML_LOG(LogCategory::ui,
           QStringLiteral("raw keyDown: keyCode=%1 chars=%2 mods=%3")
               .arg(press->keyCode ? int(*press->keyCode) : event.key())
               .arg(event.text().isEmpty() ? QStringLiteral("?") : event.text())
               .arg(press->modifierFlags),
           LogLevel::debug);
    // A pane behind another tab's keeps its monitor only until it hides; a
    // press that arrives meanwhile is not this pane's.
    if (!isVisible())
        return false;
    // The popover handles its own keys.
    if (m_showViewOptions)
        return false;
    // The preview's window may not have the keyboard (a window manager that
    // keeps it from the front): a press in the pane's window is the
    // preview's then, and never acts on the items behind it.
    if (m_isPreviewOpen) {
        if (m_previewPanel && m_previewPanel->isVisible())
            m_previewPanel->handleKey(event);
        return true;
    }

    const TextEditing editing
        = isEditingText(QApplication::focusWidget()) ? TextEditing::active : TextEditing::inactive;
    if (editing == TextEditing::inactive && press->keyCode
        && (*press->keyCode == KeyPress::downArrow || *press->keyCode == KeyPress::upArrow)
        && !press->hasMenuModifier()) {
        const int step = *press->keyCode == KeyPress::downArrow ? +1 : -1;
        if (press->has(KeyPress::shift)) {
            m_navigator.view().extendSelection(step);
            return true;
        }
        // Anywhere but at the ends the table moves its cursor itself.
        if (m_navigator.view().wrapCursorAtEdge(step))
            return true;
    }

    // The desktop's context-menu keys, beside the bound key ("k").
    if (editing == TextEditing::inactive && isContextMenuKey(event)) {
        dispatch(KeyCommand::Case::openContextMenu);
        return true;
    }

    const std::optional<KeyCommand> command = KeyCommand::fromKeyEvent(
        *press, editing, KeyBindingMap {m_appSettings.settings().keyBindings});
    if (!command)
        return false;
    // Escape with nothing marked still reaches the window (a dialog, a field).
    if (*command == KeyCommand::Case::clearMarks && m_navigator.view().markedItemIDs().isEmpty())
        return false;
    dispatch(*command);
    return true;
}

// --- Dispatch -----------------------------------------------------------------------

void ContentView::dispatch(const KeyCommand &command)
{
    ML_LOG(LogCategory::ui, QStringLiteral("dispatch ") + describe(command), LogLevel::debug);

    const qsizetype marked = m_navigator.view().markedItemIDs().size();
    using C = KeyCommand::Case;
    switch (command.kind()) {
    case C::sortBy:
        m_viewOptions.selectSort(*command.sortKey());
        break;
    case C::assignTag:
        m_appState.assignTag(*command.paletteIndex());
        break;
    case C::goToParent:
        m_navigator.goToParent();
        break;
    case C::openSelection:
        m_navigator.openSelection();
        break;
    case C::goBack:
        m_navigator.goBack();
        break;
    case C::goForward:
        m_navigator.goForward();
        break;
    case C::toggleHidden:
        m_navigator.toggleHidden();
        break;
    case C::copyPath:
        // A refused copy has said why; the clipboard holds what it held.
        if (!m_navigator.copyPath())
            break;
        // The token first: a toast already shown restarts its timer.
        Q_EMIT pathCopiedTokenChanged(++m_pathCopiedToken);
        setShowPathCopied(true);
        break;
    case C::openInTerminal:
        openInTerminal();
        break;
    case C::renameSelection:
        if (marked >= 2)
            openBatchRename();
        else if (const std::optional<QString> &cursor = m_navigator.view().storedSelectedItemID())
            setRenameTarget(RenameTarget {*cursor});
        break;
    case C::toggleMark:
        m_navigator.view().toggleMarksForSelection();
        break;
    case C::clearMarks:
        m_navigator.view().clearMarks();
        break;
    case C::deleteMarked:
        if (marked > 0)
            setDeleteRequest(DeleteRequest {QUuid::createUuid(), marked});
        break;
    case C::moveMarked:
        if (marked > 0)
            Q_EMIT destinationChoiceRequested(TransferMode::move);
        break;
    case C::copyMarked:
        if (marked > 0)
            Q_EMIT destinationChoiceRequested(TransferMode::copy);
        break;
    case C::clearTag:
        m_appState.clearTag();
        break;
    case C::startFuzzySearch:
        // Already on (the keyboard left the field): the field takes it back.
        if (m_navigator.isSearchActive())
            m_addressBar->focusFilter();
        m_navigator.setSearchActive(true);
        break;
    case C::addBookmark:
        if (m_navigator.refusesUndecodable({m_navigator.terminalDirectory()}))
            break;
        m_bookmarks.add(m_navigator.terminalDirectory());
        Q_EMIT bookmarkAddedTokenChanged(++m_bookmarkAddedToken);
        setShowBookmarkAdded(true);
        break;
    case C::prevTab:
        m_appState.selectPreviousTab();
        break;
    case C::nextTab:
        m_appState.selectNextTab();
        break;
    case C::createFile:
        setCreateItemKind(CreateItemKind::file);
        break;
    case C::createFolder:
        setCreateItemKind(CreateItemKind::folder);
        break;
    case C::openContextMenu:
        Q_EMIT contextMenuRequested();
        break;
    case C::sendToClaudeCode:
        sendToClaudeCode();
        break;
    case C::showHelp:
        m_appState.setHelpPanelVisible(!m_appState.isHelpPanelVisible());
        break;
    case C::openViewOptions:
        setShowViewOptions(true);
        break;
    case C::cycleGroup:
        m_viewOptions.cycleGroup();
        break;
    case C::previewSelection:
        previewSelection();
        break;
    case C::sortCycle:
        m_viewOptions.cycleSortKey();
        break;
    case C::cycleTag:
        m_appState.cycleTag();
        break;
    case C::toggleThumbnailPanel:
        m_appState.setThumbnailPanelVisible(!m_appState.isThumbnailPanelVisible());
        break;
    }
}

void ContentView::runToolbarCommand(const KeyCommand &command)
{
    dispatch(command);
}

void ContentView::openBatchRename()
{
    // The folder's names are read on the worker: a folder of 100,000 items
    // never holds up the key press.
    const QPointer<ContentView> pane(this);
    m_appState.fileOperations().existingNamesInBackground(
        m_navigator.currentPath(), [pane](const QSet<QString> &names) {
            if (pane)
                pane->setActiveSheet(ActiveSheet {ActiveSheet::BatchRename {names}});
        });
}

void ContentView::installPaletteDispatch()
{
    // The palette may outlive this pane (another tab's pane replaces it): a
    // command chosen after the pane is gone must find nothing, not a freed pane.
    const QPointer<ContentView> self(this);
    m_environment.commandPalette.setKeyCommandDispatch([self](const KeyCommand &command) {
        if (self)
            self->dispatch(command);
    });
}

// --- Outside actions ------------------------------------------------------------------

void ContentView::openInTerminal()
{
    if (m_navigator.refusesUndecodable({m_navigator.currentPath()}))
        return;
    const AppSettings &settings = m_appSettings.settings();
    try {
        m_terminal.open(m_navigator.currentPath(), settings.terminalApp, settings.terminalOpenMode);
    } catch (const std::exception &error) {
        ML_LOG(LogCategory::terminal,
               QStringLiteral("Terminal error: ")
                   + forLog(m_environment.language.text(describe(error)), error),
               LogLevel::error);
        m_toasts->showNotice(terminalFailureNotice(error));
    }
}

void ContentView::tellFileNotOpened(const QString &path, const FileOpenFailure &reason)
{
    const char *key = nullptr;
    switch (reason.kind) {
    case FileOpenFailure::Case::cannotStart:
        // The sentence names the program and why it did not start.
        m_toasts->showNotice(reason.message);
        return;
    case FileOpenFailure::Case::danglingLink:
        key = QT_TRID_NOOP("content.open.danglingLink");
        break;
    case FileOpenFailure::Case::noApplication:
        key = QT_TRID_NOOP("content.open.noApplication");
        break;
    case FileOpenFailure::Case::undecodableName:
        key = QT_TRID_NOOP("content.open.undecodableName");
        break;
    }
    m_toasts->showNotice(LocalizedText::fromKey(
        QString::fromLatin1(key),
        {LocalizedText::verbatimText(NativeName::shown(lastPathComponent(path)))}));
}

void ContentView::refuseUndecodableItem(const QString &path)
{
    m_environment.alerts.showWarning(
        this,
        m_environment.language.text(LocalizedText::fromKey(
            QStringLiteral(QT_TRID_NOOP("content.undecodableName.refused")),
            {LocalizedText::verbatimText(NativeName::shown(QFileInfo(path).fileName()))})));
}

void ContentView::sendToClaudeCode()
{
    if (m_navigator.refusesUndecodable({m_navigator.launchDirectory()}))
        return;
    try {
        m_terminal.openClaudeCode(m_navigator.launchDirectory());
    } catch (const std::exception &error) {
        const QString description = m_environment.language.text(describe(error));
        ML_LOG(LogCategory::terminal,
               QStringLiteral("Claude Code launch error: ") + forLog(description, error),
               LogLevel::error);
        m_environment.alerts.showWarning(this, description);
    }
}

void ContentView::previewSelection()
{
    if (m_navigator.view().selectionIDs().size() >= 2)
        return;
    const QList<FileItem> visible = m_navigator.view().visibleItems();
    const PreviewSelection selection
        = previewItems(visible, m_navigator.view().storedSelectedItemID());
    if (!selection.index)
        return;
    setPreviewOpen(true);
    if (m_previewController) {
        const QPointer<ContentView> self(this);
        const QList<FileItem> files = selection.files;
        const auto follow = [self, files](qsizetype index) {
            if (self && index >= 0 && index < files.size())
                self->m_navigator.view().select(files.at(index).id());
        };
        m_previewController->present(selection.files, *selection.index, follow,
                                     [self, follow](qsizetype index) {
                                         follow(index);
                                         if (self)
                                             self->previewClosed();
                                     });
    }
    setPreviewOpen(m_previewController && m_previewPanel && m_previewPanel->isVisible());
}

void ContentView::previewClosed()
{
    setPreviewOpen(false);
    // The preview had the keyboard; a window the user went to meanwhile
    // keeps it, and a pane behind another tab's does not take it.
    const QWidget *active = QApplication::activeWindow();
    if (isVisible() && (!active || active == window()))
        takeKeyboardBack();
}

void ContentView::takeKeyboardBack()
{
    window()->activateWindow();
    m_table->setFocus();
}

// --- Requests -------------------------------------------------------------------------

void ContentView::setRenameTarget(const std::optional<RenameTarget> &target)
{
    if (target == m_renameTarget)
        return;
    m_renameTarget = target;
    Q_EMIT renameTargetChanged();
}

void ContentView::setDeleteRequest(const std::optional<DeleteRequest> &request)
{
    if (request == m_deleteRequest)
        return;
    m_deleteRequest = request;
    Q_EMIT deleteRequestChanged();
}

void ContentView::setCreateItemKind(const std::optional<CreateItemKind> &kind)
{
    if (kind == m_createItemKind)
        return;
    m_createItemKind = kind;
    Q_EMIT createItemKindChanged();
}

void ContentView::setActiveSheet(const std::optional<ActiveSheet> &sheet)
{
    if (sheet == m_activeSheet)
        return;
    m_activeSheet = sheet;
    Q_EMIT activeSheetChanged();
}

void ContentView::setShowPathCopied(bool show)
{
    if (show == m_showPathCopied)
        return;
    m_showPathCopied = show;
    Q_EMIT showPathCopiedChanged(show);
}

void ContentView::setShowBookmarkAdded(bool show)
{
    if (show == m_showBookmarkAdded)
        return;
    m_showBookmarkAdded = show;
    Q_EMIT showBookmarkAddedChanged(show);
}

void ContentView::setShowViewOptions(bool show)
{
    if (show == m_showViewOptions)
        return;
    m_showViewOptions = show;
    Q_EMIT showViewOptionsChanged(show);
}

void ContentView::setPreviewController(QuickLookPreviewControlling *controller, PreviewPanel *panel)
{
    m_previewController = controller;
    m_previewPanel = panel;
}

void ContentView::setPreviewOpen(bool open)
{
    if (open == m_isPreviewOpen)
        return;
    m_isPreviewOpen = open;
    Q_EMIT isPreviewOpenChanged(open);
}

// --- Title and popover ----------------------------------------------------------------

QString ContentView::navigationTitle() const
{
    const QString name = NativeName::shown(QFileInfo(m_navigator.currentPath()).fileName());
    return name.isEmpty() ? QStringLiteral("/") : name;
}

void ContentView::updateTitle()
{
    setWindowTitle(navigationTitle());
    // The window's title follows the pane while the pane is shown.
    if (isVisible() && window() != this)
        window()->setWindowTitle(windowTitle());
}

void ContentView::presentViewOptions(bool show)
{
    if (!show) {
        // Deletes itself once closed (also when a click elsewhere hid it).
        if (m_viewOptionsPopover)
            m_viewOptionsPopover->close();
        m_viewOptionsPopover = nullptr;
        return;
    }
    // Built afresh each time: it shows the thumbnail panel's visibility of
    // the moment it opens.
    m_viewOptionsPopover = new ViewOptionsPopover(
        m_viewOptions, m_environment.language, [this] { setShowViewOptions(false); },
        m_appState.isThumbnailPanelVisible(),
        [this] { dispatch(KeyCommand::Case::toggleThumbnailPanel); }, this);
    m_viewOptionsPopover->setAttribute(Qt::WA_DeleteOnClose);
    connect(&m_appState, &AppState::thumbnailPanelVisibleChanged, m_viewOptionsPopover,
            &ViewOptionsPopover::setThumbnailPanelVisible);
    m_viewOptionsPopover->showUnder(m_toolbar->button(KeyCommand::Case::openViewOptions));
}

// --- On screen ------------------------------------------------------------------------

int ContentView::floatingBottom() const
{
    return std::min(height() - Metrics::toastBottomInset,
                    m_addressBar->geometry().top() - Metrics::floatingGap);
}

bool ContentView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_addressBar
        && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        Q_EMIT floatingRoomChanged();
    return QWidget::eventFilter(watched, event);
}

void ContentView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    installPaletteDispatch();
    updateTitle();
    m_keyMonitor->install();
    // Listed on a worker: a large folder never holds up the keys.
    m_navigator.reloadInBackground();
}

void ContentView::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_keyMonitor->uninstall();
}
