#pragma once

#include "views/common/ViewEnvironment.h"

#include <QPointer>
#include <QStringList>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class ActiveFolderWatch;
class AppSettingsStore;
class AppState;
class BookmarkStore;
class CommandPalettePresenter;
class ContentView;
class DirectoryWatcher;
class FileSearchStore;
class HelpPanelView;
class QFrame;
class QLabel;
class SessionAutosave;
class SessionStore;
class SidebarTabView;
class TagStore;
class TerminalService;
class ThumbnailLoading;
class ThumbnailPanelView;
class ViewOptionsStore;

// The window's content once the start-up has built the state: one row of
// the tab sidebar, the active tab's browser pane, the thumbnail panel and
// the help panel (each while its flag is set), with the command palette
// laid over the row while it is presented. Each tab that becomes active
// gets a new pane, so its sheets, toasts and preview start afresh.
//
// Besides the layout the shell keeps the displayed folder current (a folder
// watch, a reload when the application comes back to the front), saves the
// session half a second after each change, and rebuilds the search index
// when the noise exclusions change. Its minimum size follows the panels
// shown. GUI thread; everything handed in outlives the shell.
class AppShellView final : public QWidget {
    Q_OBJECT
public:
    // The pane keeps at least this width beside the sidebar and the panels.
    static constexpr int kMinimumPaneWidth = 560;
    static constexpr int kMinimumWidth = 720;
    static constexpr int kMinimumHeight = 480;

    struct Inputs {
        AppState &appState;
        SessionStore &sessionStore;
        AppSettingsStore &appSettings;
        BookmarkStore &bookmarks;
        TagStore &tags;
        ViewOptionsStore &viewOptions;
        TerminalService &terminal;
        DirectoryWatcher &directories;
        // None while the program runs without a file search.
        FileSearchStore *fileSearch;
        ViewEnvironment environment;
        // Runs for each new pane (the file operations that hang on it).
        std::function<void(ContentView &)> attachToPane = {};
        // The thumbnail panel's reader; none: the panel shows no pictures.
        std::function<std::unique_ptr<ThumbnailLoading>()> thumbnailLoader = {};
    };

    explicit AppShellView(const Inputs &inputs, QWidget *parent = nullptr);
    ~AppShellView() override;

    // The content's minimum size for the panels shown: 720 wide, 981 with the
    // help panel (a divider and 260), plus the thumbnail panel's width and its
    // divider; 480 high.
    static QSize minimumContentSize(bool helpVisible, bool thumbnailVisible, double thumbnailWidth);
    // The active tab's title, "Marrowlight" without one.
    QString title() const;

    // The thumbnail panel's edge was dragged to `width`: 280 when it is not
    // finite, else clamped to 200 ... 440.
    void resizeThumbnailPanel(double width);
    // The pane's last measured width, 0 before it was measured; the
    // thumbnail panel may take the part of it beyond 560 (`listSlack`).
    double listWidth() const { return m_listWidth; }
    double listSlack() const { return m_listWidth - kMinimumPaneWidth; }

    // The application came to the front or went to the background.
    void applicationStateChanged(Qt::ApplicationState state);

    ContentView *pane() const;
    QLabel *noTabPlaceholder() const { return m_noTab; }
    SidebarTabView &sidebar() const { return *m_sidebar; }
    HelpPanelView &helpPanel() const { return *m_help; }
    // Shown while its flag is set, over the active tab's navigator.
    ThumbnailPanelView &thumbnailPanel() const { return *m_thumbnails; }
    CommandPalettePresenter &palettePresenter() const { return *m_palette; }
    ActiveFolderWatch &folderWatch() const { return *m_folderWatch; }

Q_SIGNALS:
    void titleChanged(const QString &title);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showActivePane();
    void followActiveTitle();
    void updatePanels();
    void relabel();
    void exclusionsMaybeChanged();

    Inputs m_inputs;
    SidebarTabView *m_sidebar;
    QWidget *m_paneArea;
    QLabel *m_noTab;
    QWidget *m_thumbnailDivider;
    ThumbnailPanelView *m_thumbnails;
    QWidget *m_helpDivider;
    HelpPanelView *m_help;
    CommandPalettePresenter *m_palette;
    ActiveFolderWatch *m_folderWatch;
    SessionAutosave *m_autosave;
    QPointer<ContentView> m_pane;
    std::optional<QUuid> m_paneTabID;
    QMetaObject::Connection m_titleConnection;
    QStringList m_exclusions;
    double m_listWidth = 0;
};
