#include "app/AppMenus.h"

#include "search/store/FileSearchStore.h"
#include "services/language/LanguageEnvironment.h"
#include "services/stores/BookmarkStore.h"
#include "services/stores/VisitHistoryStore.h"
#include "state/app/AppState.h"
#include "state/palette/CommandPaletteStore.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace {

QString tabKey(int n)
{
    return QStringLiteral("app.menu.tab.%1").arg(n);
}

}  // namespace

AppMenus::AppMenus(LanguageEnvironment &language, BookmarkStore &bookmarks,
                   VisitHistoryStore &visitHistory, Started started, QObject *parent)
    : QObject(parent)
    , m_language(language)
    , m_bookmarks(bookmarks)
    , m_visitHistory(visitHistory)
    , m_started(std::move(started))
{
    connect(&m_language, &LanguageEnvironment::bundleChanged, this, &AppMenus::relabel);
}

QAction *AppMenus::add(QMenu *menu, const char *key, const QKeySequence &shortcut)
{
    auto *action = menu->addAction(QString());
    action->setShortcut(shortcut);
    action->setShortcutContext(Qt::ApplicationShortcut);
    m_actions.insert(QLatin1String(key), action);
    return action;
}

void AppMenus::install(QMenuBar &bar)
{
    m_file = bar.addMenu(QString());
    whenStarted(add(m_file, "app.menu.newTab", QKeySequence(Qt::CTRL | Qt::Key_T)),
                [](const StartedState &started) { started.appState.addTab(); });
    whenStarted(add(m_file, "app.menu.closeTab", QKeySequence(Qt::CTRL | Qt::Key_W)),
                [](const StartedState &started) {
                    started.appState.closeTab(started.appState.activeTabIndex());
                });
    m_file->addSeparator();
    connect(add(m_file, "app.menu.settings", QKeySequence(Qt::CTRL | Qt::Key_Comma)),
            &QAction::triggered, this, &AppMenus::settingsRequested);
    m_file->addSeparator();
    connect(add(m_file, "app.menu.quit", QKeySequence(Qt::CTRL | Qt::Key_Q)), &QAction::triggered,
            this, &AppMenus::quitRequested);

    m_tabs = bar.addMenu(QString());
    for (int n = 1; n <= 9; ++n) {
        auto *action = m_tabs->addAction(QString());
        action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_0 + n)));
        action->setShortcutContext(Qt::ApplicationShortcut);
        m_actions.insert(tabKey(n), action);
        whenStarted(action,
                    [n](const StartedState &started) { started.appState.selectTab(n - 1); });
    }

    m_view = bar.addMenu(QString());
    connect(add(m_view, "app.menu.bookmarks", QKeySequence(Qt::CTRL | Qt::Key_B)),
            &QAction::triggered, this,
            [this] { m_bookmarks.setShowPopover(!m_bookmarks.showPopover()); });
    m_view->addSeparator();
    connect(add(m_view, "app.menu.visitHistory", QKeySequence(Qt::CTRL | Qt::Key_Y)),
            &QAction::triggered, this,
            [this] { m_visitHistory.setShowPopover(!m_visitHistory.showPopover()); });
    m_view->addSeparator();
    whenStarted(add(m_view, "app.menu.commandPalette", QKeySequence(Qt::CTRL | Qt::Key_K)),
                [](const StartedState &started) { started.commandPalette.present(); });
    m_view->addSeparator();
    whenStarted(add(m_view, "nav.toggleThumbnailPanel", QKeySequence()),
                [](const StartedState &started) {
                    AppState &state = started.appState;
                    state.setThumbnailPanelVisible(!state.isThumbnailPanelVisible());
                });
    m_view->addSeparator();
    whenStarted(add(m_view, "app.menu.fileSearch", QKeySequence(Qt::CTRL | Qt::Key_F)),
                [](const StartedState &started) {
                    if (FileSearchStore *search = started.fileSearch)
                        search->setShowPopover(!search->showPopover());
                });
    relabel();
}

void AppMenus::whenStarted(QAction *action, std::function<void(const StartedState &)> command)
{
    connect(action, &QAction::triggered, this, [this, command = std::move(command)] {
        if (const StartedState *started = m_started ? m_started() : nullptr)
            command(*started);
    });
}

QAction *AppMenus::action(const QString &key) const
{
    return m_actions.value(key);
}

void AppMenus::relabel()
{
    if (!m_file)
        return;
    m_file->setTitle(m_language.text(QStringLiteral("app.menu.file")));
    m_tabs->setTitle(m_language.text(QStringLiteral("app.menu.tabs")));
    m_view->setTitle(m_language.text(QStringLiteral("app.menu.view")));
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it) {
        if (!it.key().startsWith(QLatin1String("app.menu.tab.")))
            it.value()->setText(m_language.text(it.key()));
    }
    for (int n = 1; n <= 9; ++n)
        m_actions.value(tabKey(n))->setText(m_language.text(QStringLiteral("app.menu.tab"))
                                            + QLatin1Char(' ') + QString::number(n));
}
