/*
 * Lays out the window content in one row: the tab sidebar, the pane area, then the thumbnail and
 * help panels, each panel behind its own divider. The pane area shows a ContentView for the active
 * tab, or a label when there is no tab. AppState signals drive it: tab changes rebuild the pane,
 * while panel visibility and width changes reshow the panels and recompute the minimum size. It
 * also owns the folder watch and session autosave, keeps the palette's toast over the pane, and
 * emits titleChanged from the active navigator's path.
 */
#include "app/AppShellView.h"

#include "app/SessionAutosave.h"
#include "app/SessionRestore.h"
#include "model/settings/AppSettings.h"
#include "services/desktop/FullDiskAccessCoordinator.h"
#include "services/language/LanguageEnvironment.h"
#include "services/stores/AppSettingsStore.h"
#include "state/app/ActiveFolderWatch.h"
#include "state/app/AppState.h"
#include "state/app/BrowserTab.h"
#include "state/navigation/Navigator.h"
#include "state/thumbnails/ThumbnailLoading.h"
#include "views/browser/ContentView.h"
#include "views/browser/FileTableView.h"
#include "views/browser/ThumbnailPanelView.h"
#include "views/common/Metrics.h"
#include "views/common/Style.h"
#include "views/popovers/CommandPalettePresenter.h"
#include "views/popovers/CommandPaletteView.h"
#include "views/shell/HelpPanelView.h"
#include "views/shell/SidebarTabView.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>

#include <cmath>

// The thumbnail loader is made only when the environment provides a factory; otherwise the panel
// gets null.
AppShellView::AppShellView(const AppEnvironment &environment, const StartedState &started,
                           std::function<void(ContentView &)> attachToPane, QWidget *parent)
    : QWidget(parent)
    , m_environment(environment)
    , m_started(started)
    , m_views {environment.language, started.commandPalette,   environment.scheduler,
               environment.alerts,   environment.applications, environment.previewPanel}
    , m_attachToPane(std::move(attachToPane))
    , m_sidebar(new SidebarTabView(started.appState, environment.language, this))
    , m_paneArea(new QWidget(this))
    , m_noTab(new QLabel(m_paneArea))
    , m_thumbnailDivider(Style::divider(Qt::Vertical, this))
    , m_thumbnails(new ThumbnailPanelView(
          environment.language, environment.scheduler,
          environment.thumbnailLoader ? environment.thumbnailLoader() : nullptr, this))
    , m_helpDivider(Style::divider(Qt::Vertical, this))
    , m_help(new HelpPanelView(environment.language,
                               KeyBindingMap {environment.appSettings.settings().keyBindings},
                               this))
    , m_palette(new CommandPalettePresenter(this, started.commandPalette, environment.language,
                                            environment.scheduler, this))
    , m_folderWatch(new ActiveFolderWatch(started.appState, environment.directories,
                                          environment.scheduler, {}, this))
    , m_autosave(new SessionAutosave(started.appState, environment.sessionStore, this))
{
    // The palette's toast stands where the pane's own do, clear of its
    // address bar.
    m_palette->setToastRoom([this] {
        // With a pane, the room is the pane's rectangle in this view's coordinates, cut off at its
        // floating bottom. Without one, it is the whole view less the toast bottom inset.
        return m_pane ? QRect(m_pane->mapTo(this, QPoint(0, 0)),
                              QSize(m_pane->width(), m_pane->floatingBottom()))
                      : QRect(0, 0, width(), height() - Metrics::toastBottomInset);
    });

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_sidebar);
    // Only the pane area stretches, so the side panels keep the widths they are given.
    row->addWidget(m_paneArea, 1);
    row->addWidget(m_thumbnailDivider);
    row->addWidget(m_thumbnails);
    // A drag on the panel's edge goes through the clamp in resizeThumbnailPanel before it reaches
    // AppState.
    m_thumbnails->setOnResize([this](double width) { resizeThumbnailPanel(width); });
    row->addWidget(m_helpDivider);
    row->addWidget(m_help);

    auto *paneLayout = new QVBoxLayout(m_paneArea);
    paneLayout->setContentsMargins(0, 0, 0, 0);
    paneLayout->setSpacing(0);
    paneLayout->addWidget(m_noTab);
    m_noTab->setAlignment(Qt::AlignCenter);
    m_noTab->setAutoFillBackground(true);
    m_noTab->setBackgroundRole(QPalette::Window);
    // The filter tracks the pane area's width for the thumbnail panel's list slack.
    m_paneArea->installEventFilter(this);

    AppState &state = m_started.appState;
    connect(&state, &AppState::activeTabIndexChanged, this, &AppShellView::showActivePane);
    connect(&state, &AppState::tabsChanged, this, &AppShellView::showActivePane);
    connect(&state, &AppState::helpPanelVisibleChanged, this, &AppShellView::updatePanels);
    connect(&state, &AppState::thumbnailPanelVisibleChanged, this, &AppShellView::updatePanels);
    connect(&state, &AppState::thumbnailPanelWidthChanged, this, &AppShellView::updatePanels);
    connect(&m_environment.appSettings, &AppSettingsStore::settingsChanged, this,
            [this](const AppSettings &settings) {
                m_help->setBindings(KeyBindingMap {settings.keyBindings});
            });
    connect(&m_environment.language, &LanguageEnvironment::bundleChanged, this,
            &AppShellView::relabel);

    // Initial sync: labels, then panels, then the active pane, then the folder watch for the tab
    // just shown.
    relabel();
    updatePanels();
    showActivePane();
    m_folderWatch->restart();
}

AppShellView::~AppShellView() = default;

QSize AppShellView::minimumContentSize(bool helpVisible, bool thumbnailVisible,
                                       double thumbnailWidth)
{
    // Each visible panel adds its width plus one. For example, thumbnails at 180.6 round to 181
    // and add 182 to kMinimumWidth.
    int width = helpVisible ? kMinimumWidth + 1 + HelpPanelView::kWidth : kMinimumWidth;
    if (thumbnailVisible)
        width += int(std::lround(thumbnailWidth)) + 1;
    return {width, kMinimumHeight};
}

ContentView *AppShellView::pane() const
{
    return m_pane;
}

QString AppShellView::title() const
{
    const BrowserTab *tab = m_started.appState.activeTab();
    // With no active tab, the window shows the fixed name instead.
    return tab ? tab->title() : QStringLiteral("Marrowlight");
}

void AppShellView::resizeThumbnailPanel(double width)
{
    // The width is clamped before it is stored, so AppState never holds an out-of-range width.
    m_started.appState.setThumbnailPanelWidth(SessionRestore::clampedThumbnailWidth(width));
}

void AppShellView::applicationStateChanged(Qt::ApplicationState state)
{
    if (state == Qt::ApplicationActive) {
        // Three independent reactions: none relies on the others' order.
        m_folderWatch->activated();
        m_environment.fullDiskAccess.recheck();
    } else {
        // Watching stops whenever the application is not active, and resumes through activated().
        m_folderWatch->stop();
    }
}

void AppShellView::showActivePane()
{
    BrowserTab *tab = m_started.appState.activeTab();
    const std::optional<QUuid> id = tab ? std::optional(tab->id()) : std::nullopt;
    // The pane is rebuilt only when the active tab's id changes. A tabsChanged signal that leaves
    // the same tab active does nothing.
    if (id != m_paneTabID) {
        m_paneTabID = id;
        if (m_pane) {
            // The old pane may be running the very command that switched the
            // tab: it goes on the next turn, off screen and deaf to keys now.
            m_pane->hide();
            // Removing the pane from the layout now keeps it from taking space before deleteLater
            // runs.
            m_paneArea->layout()->removeWidget(m_pane);
            m_pane->deleteLater();
            m_pane = nullptr;
        }
        if (tab) {
            // Shown, the pane lists its folder and becomes the palette's
            // dispatcher.
            const AppEnvironment &env = m_environment;
            m_pane = new ContentView(tab->navigator(), m_started.appState, env.appSettings,
                                     env.bookmarks, env.tags, env.viewOptions, env.terminal,
                                     m_views, m_paneArea);
            // The hook is optional and runs before the pane is laid out and shown.
            if (m_attachToPane)
                m_attachToPane(*m_pane);
            // The palette's toast room follows changes in the new pane's floating area.
            connect(m_pane, &ContentView::floatingRoomChanged, m_palette,
                    &CommandPalettePresenter::toastRoomChanged);
            m_paneArea->layout()->addWidget(m_pane);
            m_pane->show();
            // Keyboard focus goes to the new pane's file table, so keys act on the new tab at
            // once.
            m_pane->fileTable().setFocus();
        }
        m_noTab->setVisible(!tab);
        // The thumbnails follow the active tab's navigator, or none.
        m_thumbnails->setNavigator(tab ? &tab->navigator() : nullptr);
        followActiveTitle();
    }
}

void AppShellView::followActiveTitle()
{
    // The old navigator's connection is dropped first, so only the active tab's path changes
    // retitle the window.
    disconnect(m_titleConnection);
    if (BrowserTab *tab = m_started.appState.activeTab())
        m_titleConnection = connect(&tab->navigator(), &Navigator::currentPathChanged, this,
                                    [this] { Q_EMIT titleChanged(title()); });
    // The title is emitted at once, because a tab switch changes it without any path change.
    Q_EMIT titleChanged(title());
}

void AppShellView::updatePanels()
{
    const AppState &state = m_started.appState;
    m_thumbnailDivider->setVisible(state.isThumbnailPanelVisible());
    m_thumbnails->setVisible(state.isThumbnailPanelVisible());
    m_thumbnails->setWidth(state.thumbnailPanelWidth());
    m_helpDivider->setVisible(state.isHelpPanelVisible());
    m_help->setVisible(state.isHelpPanelVisible());
    // The minimum size is recomputed from the same values that were just applied to the panels.
    setMinimumSize(minimumContentSize(state.isHelpPanelVisible(), state.isThumbnailPanelVisible(),
                                      state.thumbnailPanelWidth()));
}

void AppShellView::relabel()
{
    // Called again on each bundleChanged, so the label follows the language.
    m_noTab->setText(m_environment.language.text(QStringLiteral("appshell.noTab")));
}

bool AppShellView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_paneArea && event->type() == QEvent::Resize) {
        // The width is stored before listSlack() is asked for it.
        m_listWidth = m_paneArea->width();
        m_thumbnails->setListSlack(listSlack());
    }
    // The event is always passed on, so the resize still takes place.
    return QWidget::eventFilter(watched, event);
}
