#include "views/settings/SettingsView.h"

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
    m_tabs->addTab(new GeneralSettingsView(in.store, in.updater, in.lang), {});
    m_tabs->addTab(new MarkSettingsView(in.store, in.lang), {});
    m_tabs->addTab(new TerminalSettingsView(in.store, in.terminalService, in.lang), {});
    m_tabs->addTab(new TagSettingsView(in.store, in.tagStore, in.colorPanel, in.lang), {});
    m_tabs->addTab(new SearchSettingsView(in.store, in.lang), {});
    m_tabs->addTab(new KeybindingSettingsView(in.store, in.lang), {});
    m_tabs->addTab(new PrivacySettingsView(in.coordinator, in.lang), {});
    const QColor symbolColor = Style::secondary(palette());
    // Seven titles do not fit the narrowest tab: they stay whole, and the bar
    // scrolls to the one shown.
    m_tabs->tabBar()->setElideMode(Qt::ElideNone);
    m_tabs->tabBar()->setUsesScrollButtons(true);
    for (int i = 0; i < m_tabs->count(); ++i) {
        const QSize fixed = Metrics::settingsTabSizes[i];
        if (!fixed.isEmpty())
            m_tabs->widget(i)->setFixedSize(fixed);
        else
            m_tabs->widget(i)->setMinimumWidth(fixed.width());
        m_tabs->setTabIcon(i, SymbolIcons::icon(tabLabels()[std::size_t(i)].symbol, symbolColor));
        m_tabs->widget(i)->installEventFilter(this);
    }

    showSelectedTab();
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) {
        m_selectedTab.setSelectedTab(index);
        fitToTab();
    });
    connect(&m_selectedTab, &SettingsTabStore::selectedTabChanged, this,
            &SettingsView::showSelectedTab);
    connect(&m_lang, &LanguageEnvironment::bundleChanged, this, &SettingsView::relabel);
    relabel();
    fitToTab();
}

QWidget *SettingsView::tab(Tab tab) const
{
    return m_tabs->widget(tab);
}

void SettingsView::relabel()
{
    for (int i = 0; i < m_tabs->count(); ++i)
        m_tabs->setTabText(i, m_lang.text(tabLabels()[std::size_t(i)].key));
    setWindowTitle(m_tabs->tabText(m_tabs->currentIndex()));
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
    if (event->type() == QEvent::LayoutRequest && watched == m_tabs->currentWidget())
        fitToTab();
    return QWidget::eventFilter(watched, event);
}

void SettingsView::fitToTab()
{
    // The window takes the size of the tab on show. A tab widget sizes
    // itself for its largest page, so the size is worked out here.
    const QWidget *page = m_tabs->currentWidget();
    // The tab bar scrolls before it widens a tab beyond its own size.
    const QSize bar(m_tabs->tabBar()->minimumSizeHint().width(),
                    m_tabs->tabBar()->sizeHint().height());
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
