#include "views/settings/SettingsView.h"

#include "model/keys/KeyCommandTable.h"
#include "services/language/LanguageEnvironment.h"
#include "state/app/SettingsTabStore.h"
#include "views/common/Metrics.h"
#include "views/common/Style.h"
#include "views/common/SymbolIcons.h"
#include "views/common/TextKey.h"
#include "views/settings/GeneralSettingsView.h"
#include "views/settings/KeybindingSettingsView.h"
#include "views/settings/MarkSettingsView.h"
#include "views/settings/PrivacySettingsView.h"
#include "views/settings/SearchSettingsView.h"
#include "views/settings/TagSettingsView.h"
#include "views/settings/TerminalSettingsView.h"

#include <QAction>
#include <QEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

struct TabLabel {
    QString key;
    QString symbol;
};

// In tab order.
const std::array<TabLabel, 7> &tabLabels()
{
    static const std::array<TabLabel, 7> labels {{
        {textKey("settings.tab.general"), QStringLiteral("gear")},
        {textKey("settings.tab.mark"), QStringLiteral("checkmark.circle")},
        {textKey("settings.tab.terminal"), QStringLiteral("terminal")},
        {textKey("settings.tab.tags"), QStringLiteral("tag")},
        {textKey("settings.tab.search"), QStringLiteral("magnifyingglass")},
        {textKey("settings.tab.keybindings"), QStringLiteral("keyboard")},
        {textKey("settings.tab.privacy"), QStringLiteral("lock")},
    }};
    return labels;
}

}  // namespace

SettingsView::SettingsView(const Inputs &in, QWidget *parent)
    : QWidget(parent)
    , m_lang(in.lang)
    , m_selectedTab(in.selectedTab)
    , m_tabs(new QTabWidget)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tabs);
    m_tabs->setDocumentMode(true);
    m_pages = {
        new GeneralSettingsView(in.store, in.updater, in.lang),
        new MarkSettingsView(in.store, in.lang),
        new TerminalSettingsView(in.store, in.terminalService, in.lang),
        new TagSettingsView(in.store, in.tagStore, in.colorPanel, in.lang),
        new SearchSettingsView(in.store, in.lang),
        new KeybindingSettingsView(in.store, in.lang),
        new PrivacySettingsView(in.coordinator, in.lang),
    };
    const QColor symbolColor = Style::secondary(palette());
    // Every title stays whole and in sight: no eliding, no scroll buttons
    // (which would also take Tab stops). The window widens to the row of
    // titles where a tab's content is narrower.
    m_tabs->tabBar()->setElideMode(Qt::ElideNone);
    m_tabs->tabBar()->setUsesScrollButtons(false);
    for (std::size_t i = 0; i < m_pages.size(); ++i) {
        QWidget *page = m_pages[i];
        const QSize fixed = Metrics::settingsTabSizes[i];
        // A page of a fixed size stands centred at the top of a wider window.
        auto *holder = new QWidget;
        auto *holderLayout = new QVBoxLayout(holder);
        holderLayout->setContentsMargins(0, 0, 0, 0);
        if (!fixed.isEmpty()) {
            page->setFixedSize(fixed);
            holderLayout->addWidget(page, 0, Qt::AlignHCenter | Qt::AlignTop);
        } else {
            page->setMinimumWidth(fixed.width());
            holderLayout->addWidget(page);
        }
        m_tabs->addTab(holder, SymbolIcons::icon(tabLabels()[i].symbol, symbolColor), {});
        page->installEventFilter(this);
    }

    addTabStep(nextSettingsTabKey, 1);
    addTabStep(previousSettingsTabKey, -1);

    showSelectedTab();
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) {
        m_selectedTab.setSelectedTab(index);
        fitToTab();
    });
    connect(&m_selectedTab, &SettingsTabStore::selectedTabChanged, this,
            &SettingsView::showSelectedTab);
    connect(&m_lang, &LanguageEnvironment::bundleChanged, this, &SettingsView::relabel);
    relabel();
}

QWidget *SettingsView::tab(Tab tab) const
{
    return m_pages.at(std::size_t(tab));
}

QWidget *SettingsView::currentPage() const
{
    const int index = m_tabs->currentIndex();
    return index >= 0 ? m_pages.at(std::size_t(index)) : nullptr;
}

void SettingsView::addTabStep(const char *key, int step)
{
    // A shortcut of the window, not the tab widget's own key handling: that
    // sees only the keys its page leaves alone, and a picker takes the tab
    // character of Ctrl+Tab for its type-ahead.
    auto *action = new QAction(this);
    action->setShortcut(QKeySequence(QLatin1String(key), QKeySequence::PortableText));
    connect(action, &QAction::triggered, this, [this, step] {
        const int count = m_tabs->count();
        m_tabs->setCurrentIndex((m_tabs->currentIndex() + step + count) % count);
    });
    addAction(action);
}

void SettingsView::relabel()
{
    for (int i = 0; i < m_tabs->count(); ++i)
        m_tabs->setTabText(i, m_lang.text(tabLabels()[std::size_t(i)].key));
    // Titles of another length: the row, and so the window, changes width.
    fitToTab();
}

void SettingsView::showSelectedTab()
{
    // A stored value that names no tab (written by hand) leaves the tab as
    // it is; the value itself is not corrected.
    const int stored = m_selectedTab.selectedTab();
    if (stored >= 0 && stored < m_tabs->count())
        m_tabs->setCurrentIndex(stored);
}

bool SettingsView::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::LayoutRequest && watched == currentPage())
        fitToTab();
    return QWidget::eventFilter(watched, event);
}

void SettingsView::fitToTab()
{
    // The window takes the size of the tab on show. A tab widget sizes
    // itself for its largest page, so the size is worked out here.
    const QWidget *page = currentPage();
    const QSize bar = m_tabs->tabBar()->sizeHint();
    const QSize content = page->minimumSize() == page->maximumSize()
        ? page->minimumSize()
        : page->sizeHint().expandedTo(page->minimumSizeHint()).expandedTo(page->minimumSize());
    const QSize size(std::max(content.width(), bar.width()), content.height() + bar.height());
    setWindowTitle(m_tabs->tabText(m_tabs->currentIndex()));
    if (size == this->size() && (!isWindow() || minimumSize() == size))
        return;
    if (isWindow())
        setFixedSize(size);
    else
        resize(size);
}
