/*
 * Builds the terminal tab and keeps it in step with the settings store and the terminal service.
 * The user's picks go straight into the store through the combo box and the radio group. Every
 * store change and every language change re-runs showSettings, which sets visibility and selection
 * from the stored values and from m_availableApps. That list is fetched in showEvent, so until the
 * tab is first shown the combo box is empty and the no-terminal label shows. relabel builds the
 * combo box entries in the order of m_availableApps, and the index-to-app mapping depends on that
 * order.
 */
#include "views/settings/TerminalSettingsView.h"

#include "services/language/LanguageEnvironment.h"
#include "services/stores/AppSettingsStore.h"
#include "services/terminals/TerminalService.h"
#include "views/settings/SettingsForm.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TerminalSettingsView::TerminalSettingsView(AppSettingsStore &store,
                                           TerminalService &terminalService,
                                           LanguageEnvironment &lang, QWidget *parent)
    : QWidget(parent)
    , m_store(store)
    , m_terminalService(terminalService)
    , m_lang(lang)
    , m_appLabel(new QLabel)
    , m_app(new QComboBox)
    , m_noApp(SettingsForm::secondaryLabel())
    , m_modeLabel(new QLabel)
    , m_modes(new QButtonGroup(this))
    , m_newWindow(new QRadioButton)
    , m_newTab(new QRadioButton)
    , m_tabNotSupported(SettingsForm::secondaryLabel())
    , m_test(new QPushButton)
    , m_hint(SettingsForm::secondaryLabel(/*caption=*/true))
{
    auto *form = new QVBoxLayout(this);
    m_appSection = SettingsForm::addSection(*form);
    auto *app = new QHBoxLayout;
    app->addWidget(m_appLabel);
    app->addWidget(m_app, 1);
    m_appLabel->setBuddy(m_app);
    SettingsForm::addLayout(*m_appSection, app);
    // The no-terminal label sits in the same section as the combo box; showSettings shows one or
    // the other.
    m_appSection->layout()->addWidget(m_noApp);

    m_modeSection = SettingsForm::addSection(*form);
    m_modeSection->layout()->addWidget(m_modeLabel);
    // The button ids are the TerminalOpenMode values, so idClicked and showSettings convert
    // between id and mode with a plain cast.
    m_modes->addButton(m_newWindow, int(TerminalOpenMode::newWindow));
    m_modes->addButton(m_newTab, int(TerminalOpenMode::newTab));
    m_modeSection->layout()->addWidget(m_newWindow);
    m_modeSection->layout()->addWidget(m_newTab);
    m_modeSection->layout()->addWidget(m_tabNotSupported);

    SettingsForm::addButtonRow(*SettingsForm::addSection(*form), m_test);
    SettingsForm::addSection(*form)->layout()->addWidget(m_hint);
    form->addStretch(1);

    connect(m_app, &QComboBox::activated, this, [this](int index) {
        // Entries are added in the order of m_availableApps, so the index picks the app directly;
        // the bounds check also drops -1.
        if (index >= 0 && index < m_availableApps.size())
            m_store.setTerminalApp(m_availableApps.at(index));
    });
    connect(m_modes, &QButtonGroup::idClicked, this,
            [this](int mode) { m_store.setTerminalOpenMode(TerminalOpenMode(mode)); });
    connect(m_test, &QPushButton::clicked, this, &TerminalSettingsView::testTerminal);
    // The widgets are set again from the store after each change, including the view's own writes.
    connect(&m_store, &AppSettingsStore::settingsChanged, this,
            &TerminalSettingsView::showSettings);
    connect(&m_lang, &LanguageEnvironment::bundleChanged, this, &TerminalSettingsView::relabel);
    relabel();
}

QSize TerminalSettingsView::sizeHint() const
{
    return SettingsForm::fixedTabSize(*this, {420, 300});
}

void TerminalSettingsView::showEvent(QShowEvent *event)
{
    // Asked again on every show, so a terminal installed while the tab was hidden appears the next
    // time it opens; relabel then rebuilds the combo box from the new list.
    m_availableApps = m_terminalService.availableApps();
    relabel();
    QWidget::showEvent(event);
}

void TerminalSettingsView::relabel()
{
    m_appLabel->setText(m_lang.text(QStringLiteral("settings.terminal.app")));
    m_noApp->setText(m_lang.text(QStringLiteral("settings.terminal.noApp")));
    m_modeLabel->setText(m_lang.text(QStringLiteral("settings.terminal.openMode")));
    m_newWindow->setText(m_lang.text(QStringLiteral("terminal.openMode.newWindow")));
    m_newTab->setText(m_lang.text(QStringLiteral("terminal.openMode.newTab")));
    m_tabNotSupported->setText(m_lang.text(QStringLiteral("settings.terminal.tabNotSupported")));
    m_test->setText(m_lang.text(QStringLiteral("settings.terminal.test")));
    m_hint->setText(m_lang.text(QStringLiteral("settings.terminal.hint")));
    // Clearing drops the current index, and showSettings at the end selects it again; activated
    // fires only on a user's choice, so refilling here writes nothing to the store.
    m_app->clear();
    for (const TerminalApp app : m_availableApps)
        m_app->addItem(m_lang.text(QStringLiteral("terminal.app.") + rawValue(app)));
    showSettings();
}

void TerminalSettingsView::showSettings()
{
    const AppSettings &settings = m_store.settings();
    const bool anyApp = !m_availableApps.isEmpty();
    m_appLabel->setVisible(anyApp);
    m_app->setVisible(anyApp);
    m_noApp->setVisible(!anyApp);
    // No entry stands for a stored terminal that is not installed.
    m_app->setCurrentIndex(int(m_availableApps.indexOf(settings.terminalApp)));

    // The mode section shows only when the stored terminal is installed; inside it, only wezterm
    // gets the window-or-tab choice, and any other terminal gets the not-supported note.
    m_modeSection->setVisible(m_availableApps.contains(settings.terminalApp));
    const bool wezterm = settings.terminalApp == TerminalApp::wezterm;
    m_modeLabel->setVisible(wezterm);
    m_newWindow->setVisible(wezterm);
    m_newTab->setVisible(wezterm);
    m_tabNotSupported->setVisible(!wezterm);
    m_modes->button(int(settings.terminalOpenMode))->setChecked(true);
}

void TerminalSettingsView::testTerminal()
{
    const AppSettings &settings = m_store.settings();
    try {
        // Uses the stored app and mode, which the combo box and radio group write as soon as they
        // are picked, so the test opens the home folder the way the current choices say.
        m_terminalService.open(QDir::homePath(), settings.terminalApp, settings.terminalOpenMode);
    } catch (const std::exception &) {
        // A test that fails shows nothing: the user sees no terminal open.
    }
}
