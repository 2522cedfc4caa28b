#pragma once

#include "app/AppEnvironment.h"
#include "views/common/Metrics.h"
#include "views/common/ViewEnvironment.h"

#include <QPointer>
#include <QStringList>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <optional>

class ActiveFolderWatch;
class CommandPalettePresenter;
class ContentView;
class HelpPanelView;
class QFrame;
class QLabel;
class SessionAutosave;
class SidebarTabView;
class ThumbnailPanelView;

// The window's content once the start-up has built the state: one row of
// the tab sidebar, the active tab's browser pane, the thumbnail panel and
// the help panel (each while its flag is set), with the command palette
// laid over the row while it is presented. Each tab that becomes active
// gets a new pane, so its sheets, toasts and preview start afresh.
//
// Besides the layout the shell keeps the displayed folder current (a folder
// watch, a reload when the application comes back to the front), saves the
// session half a second after each change. Its minimum size follows the
// panels shown. GUI thread; everything handed in outlives the shell.
class AppShellView final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMinimumWidth = 720;
    static constexpr int kMinimumHeight = 480;

    // `attachToPane` runs for each new pane (the file operations that hang
    // on it).
    AppShellView(const AppEnvironment &environment, const StartedState &started,
                 std::function<void(ContentView &)> attachToPane = {}, QWidget *parent = nullptr);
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
    // thumbnail panel may take the part of it beyond the pane's minimum
    // width (`listSlack`).
    double listWidth() const { return m_listWidth; }
    double listSlack() const { return m_listWidth - Metrics::paneMinimumWidth; }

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

    const AppEnvironment &m_environment;
    StartedState m_started;
    ViewEnvironment m_views;
    std::function<void(ContentView &)> m_attachToPane;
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
    double m_listWidth = 0;
};
