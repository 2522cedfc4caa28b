#pragma once

#include "model/keys/KeyCommand.h"
#include "services/desktop/FileOpener.h"
#include "views/browser/SheetRequests.h"
#include "views/common/ViewEnvironment.h"
#include "views/popovers/ViewOptionsPopover.h"
#include "views/sheets/CreateItemKind.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class AddressBarView;
class AppSettingsStore;
class AppState;
class BookmarkStore;
class FileTableContextMenu;
class FileTableView;
class KeyEventMonitor;
class Navigator;
class PaneContextMenu;
class PaneToasts;
class PaneToolbar;
class PreviewPanel;
class QKeyEvent;
class QuickLookPreviewControlling;
class TagStore;
class TerminalService;
class ViewOptionsStore;

// The browser pane of one tab: the folder's table, and the one place where a
// key press becomes a command and every command runs. Keys, the toolbar, the
// command palette and the context menus all end in dispatch(), so a key, a
// button and a palette row behave alike.
//
// The pane holds the requests its sheets, toasts, popover and preview are
// shown from (each with a change signal); the views that show them follow
// those fields and clear them when they close. The cursor, selection and
// marks live in the navigator, the panels' visibility in the AppState, the
// sort and grouping in the view options.
//
// While the pane is on screen it takes the key presses of its window
// (KeyEventMonitor) and is the command palette's dispatcher. GUI thread only;
// everything handed in must outlive the pane.
class ContentView final : public QWidget {
    Q_OBJECT
public:
    ContentView(Navigator &navigator, AppState &appState, AppSettingsStore &appSettings,
                BookmarkStore &bookmarks, TagStore &tags, ViewOptionsStore &viewOptions,
                TerminalService &terminal, const ViewEnvironment &environment,
                QWidget *parent = nullptr);
    ~ContentView() override;

    Navigator &navigator() const { return m_navigator; }
    FileTableView &fileTable() const { return *m_table; }
    // The pane's menu at the cursor row (the openContextMenu command) and the
    // table's right-click menu.
    PaneContextMenu &contextMenu() const { return *m_contextMenu; }
    FileTableContextMenu &tableContextMenu() const { return *m_tableContextMenu; }
    PaneToolbar &toolbar() const { return *m_toolbar; }
    AddressBarView &addressBar() const { return *m_addressBar; }
    PaneToasts &toasts() const { return *m_toasts; }
    // The lowest line, in the pane's coordinates, of the boxes floating over
    // its bottom (toasts, the busy box): the toasts' distance above the lower
    // edge, or higher where a large font makes the address bar taller, so
    // that nothing covers its counts.
    int floatingBottom() const;

    // Gives the keyboard back to the table once a window that held it (a
    // sheet, the preview) has closed: without a window manager nobody hands
    // the activation on, and the keys would go to no window.
    void takeKeyboardBack();

    // The view-options popover while it is shown; null otherwise.
    ViewOptionsPopover *viewOptionsPopover() const { return m_viewOptionsPopover; }

    // The window's title while this pane is shown: the current folder's
    // name, "/" at the root.
    QString navigationTitle() const;

    // Runs one command, whoever asks. Never throws, reports nothing: the
    // operations it starts show their own failures.
    void dispatch(const KeyCommand &command);
    // What a toolbar button does: its command, through dispatch.
    void runToolbarCommand(const KeyCommand &command);

    // The key handler: true when the press was used up, false when it goes on
    // to the window (the table, a text field, the menus' shortcuts).
    bool handleKeyPress(QKeyEvent &event);

    // Makes this pane the command palette's dispatcher. Runs each time the
    // pane comes on screen.
    void installPaletteDispatch();

    // Opens the batch rename sheet with the current folder's names (hidden
    // ones included; none when it cannot be listed), read on the worker.
    void openBatchRename();

    // --- Requests the later views show -----------------------------------------

    const std::optional<RenameTarget> &renameTarget() const { return m_renameTarget; }
    void setRenameTarget(const std::optional<RenameTarget> &target);
    const std::optional<DeleteRequest> &deleteRequest() const { return m_deleteRequest; }
    void setDeleteRequest(const std::optional<DeleteRequest> &request);
    const std::optional<CreateItemKind> &createItemKind() const { return m_createItemKind; }
    void setCreateItemKind(const std::optional<CreateItemKind> &kind);
    const std::optional<ActiveSheet> &activeSheet() const { return m_activeSheet; }
    void setActiveSheet(const std::optional<ActiveSheet> &sheet);

    bool showPathCopied() const { return m_showPathCopied; }
    void setShowPathCopied(bool show);
    int pathCopiedToken() const { return m_pathCopiedToken; }
    bool showBookmarkAdded() const { return m_showBookmarkAdded; }
    void setShowBookmarkAdded(bool show);
    int bookmarkAddedToken() const { return m_bookmarkAddedToken; }

    bool showViewOptions() const { return m_showViewOptions; }
    void setShowViewOptions(bool show);

    // The preview's handle and its panel, once the preview host has them.
    void setPreviewController(QuickLookPreviewControlling *controller, PreviewPanel *panel);
    QuickLookPreviewControlling *previewController() const { return m_previewController; }
    bool isPreviewOpen() const { return m_isPreviewOpen; }
    void setPreviewOpen(bool open);

    // --- Commands that reach outside the pane ----------------------------------

    // The current folder in the user's terminal; a failure is logged and
    // said in the pane's notice.
    void openInTerminal();
    // The folder around the cursor to Claude Code in a new terminal window;
    // a failure is logged and shown in an alert.
    void sendToClaudeCode();
    // The files around the cursor in the preview, from the cursor's file.
    void previewSelection();
    // Says in the pane's notice why the item at `path` was not opened (also
    // when another view asked for it: a search hit, a folder to reveal).
    void tellFileNotOpened(const QString &path, const FileOpenFailure &reason);

Q_SIGNALS:
    void renameTargetChanged();
    void deleteRequestChanged();
    void createItemKindChanged();
    void activeSheetChanged();
    void showPathCopiedChanged(bool show);
    void pathCopiedTokenChanged(int token);
    void showBookmarkAddedChanged(bool show);
    void bookmarkAddedTokenChanged(int token);
    void showViewOptionsChanged(bool show);
    void isPreviewOpenChanged(bool open);

    // Asks for the folder chooser of a move or copy of the marked items (sent
    // only with at least one item marked).
    void destinationChoiceRequested(TransferMode mode);
    // Asks for the pane's menu at the cursor row.
    void contextMenuRequested();
    // floatingBottom() or the pane's width may have changed.
    void floatingRoomChanged();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Tells the user that the item at `path`, whose name is not valid UTF-8,
    // was not opened, copied or handed on.
    void refuseUndecodableItem(const QString &path);
    // Lists the navigator's folder again; the result arrives after the
    // command that changed the folder has returned.
    void updateTitle();
    // Opens the popover under its button, or closes it, as showViewOptions says.
    void presentViewOptions(bool show);
    // The preview reported closing.
    void previewClosed();

    Navigator &m_navigator;
    AppState &m_appState;
    AppSettingsStore &m_appSettings;
    BookmarkStore &m_bookmarks;
    ViewOptionsStore &m_viewOptions;
    TerminalService &m_terminal;
    ViewEnvironment m_environment;

    PaneToolbar *m_toolbar;
    FileTableView *m_table;
    AddressBarView *m_addressBar;
    PaneToasts *m_toasts;
    QPointer<ViewOptionsPopover> m_viewOptionsPopover;
    std::unique_ptr<KeyEventMonitor> m_keyMonitor;

    std::optional<RenameTarget> m_renameTarget;
    std::optional<DeleteRequest> m_deleteRequest;
    std::optional<CreateItemKind> m_createItemKind;
    std::optional<ActiveSheet> m_activeSheet;
    bool m_showPathCopied = false;
    int m_pathCopiedToken = 0;
    bool m_showBookmarkAdded = false;
    int m_bookmarkAddedToken = 0;
    bool m_showViewOptions = false;
    QuickLookPreviewControlling *m_previewController = nullptr;
    PreviewPanel *m_previewPanel = nullptr;
    bool m_isPreviewOpen = false;

    PaneContextMenu *m_contextMenu = nullptr;
    FileTableContextMenu *m_tableContextMenu = nullptr;
};
