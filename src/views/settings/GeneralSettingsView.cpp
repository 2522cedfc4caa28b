/*
 * Builds the general tab: a language picker whose three entries match kLanguages by index, and an
 * updates section with an automatic-check box and a check-now button. User choices go straight to
 * the store or the updater. The picker is set again from the store on every settingsChanged, and
 * the texts are redone on every bundleChanged. The updater is read at construction and on each
 * show.
 */
#include "views/settings/GeneralSettingsView.h"

#include "platform/desktop/Updater.h"
#include "services/language/LanguageEnvironment.h"
#include "services/stores/AppSettingsStore.h"
#include "views/settings/SettingsForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The entries of the language picker, in order: the system's language, then
// the languages in declaration order, each named in its own script.
const std::array<std::optional<AppLanguage>, 3> kLanguages {std::nullopt, AppLanguage::ja,
                                                            AppLanguage::en};

}  // namespace

GeneralSettingsView::GeneralSettingsView(AppSettingsStore &store, Updater &updater,
                                         LanguageEnvironment &lang, QWidget *parent)
    : QWidget(parent)
    , m_store(store)
    , m_updater(updater)
    , m_lang(lang)
    , m_languageLabel(new QLabel)
    , m_language(new QComboBox)
    , m_autoCheckLabel(new QLabel)
    , m_autoCheck(new QCheckBox)
    , m_checkNow(new QPushButton)
{
    auto *form = new QVBoxLayout(this);
    auto *language = new QFormLayout;
    language->addRow(m_languageLabel, m_language);
    m_languageLabel->setBuddy(m_language);
    form->addLayout(language);
    // Adds three placeholder items so relabel can name them by index. Their number and order must
    // match kLanguages.
    m_language->addItems({QString(), QString(), QString()});

    m_updates = SettingsForm::addSection(*form);
    auto *autoCheck = new QHBoxLayout;
    autoCheck->addWidget(m_autoCheckLabel);
    autoCheck->addStretch(1);
    autoCheck->addWidget(m_autoCheck);
    m_autoCheckLabel->setBuddy(m_autoCheck);
    SettingsForm::addLayout(*m_updates, autoCheck);
    SettingsForm::addButtonRow(*m_updates, m_checkNow);
    form->addStretch(1);

    // activated is emitted only for the user's choice, not for setCurrentIndex in showLanguage, so
    // showing the stored language never writes it back. Indices outside kLanguages are ignored.
    connect(m_language, &QComboBox::activated, this, [this](int index) {
        if (index >= 0 && index < int(kLanguages.size()))
            m_store.setLanguage(kLanguages[std::size_t(index)]);
    });
    // clicked, unlike toggled, is not emitted by setChecked in readUpdater, so reading the updater
    // does not write back to it.
    connect(m_autoCheck, &QCheckBox::clicked, this,
            [this](bool on) { m_updater.setAutomaticallyChecksForUpdates(on); });
    connect(m_checkNow, &QPushButton::clicked, this, [this] { m_updater.checkForUpdates(); });
    connect(&m_store, &AppSettingsStore::settingsChanged, this, &GeneralSettingsView::showLanguage);
    connect(&m_lang, &LanguageEnvironment::bundleChanged, this, &GeneralSettingsView::relabel);
    // The connections above only cover later changes, so texts, language and updater state are all
    // shown once here.
    relabel();
    showLanguage();
    readUpdater();
}

void GeneralSettingsView::showEvent(QShowEvent *event)
{
    // The updater is not observed, so a change made since the last show appears only when the tab
    // is shown again.
    readUpdater();
    QWidget::showEvent(event);
}

void GeneralSettingsView::relabel()
{
    m_languageLabel->setText(m_lang.text(QStringLiteral("settings.general.language")));
    m_language->setItemText(0, m_lang.text(QStringLiteral("settings.general.languageSystem")));
    // Each language by its own name, in either interface language.
    m_language->setItemText(1, m_lang.text(QStringLiteral("settings.general.languageJapanese")));
    m_language->setItemText(2, m_lang.text(QStringLiteral("settings.general.languageEnglish")));
    m_updates->setTitle(m_lang.text(QStringLiteral("settings.general.updates")));
    m_autoCheckLabel->setText(m_lang.text(QStringLiteral("settings.general.autoCheck")));
    // The box has no text of its own, so its accessible name repeats the label beside it.
    m_autoCheck->setAccessibleName(m_autoCheckLabel->text());
    m_checkNow->setText(m_lang.text(QStringLiteral("settings.general.checkNow")));
}

void GeneralSettingsView::showLanguage()
{
    // Looks the stored language up in kLanguages; std::nullopt matches the system entry at index
    // 0, and AppLanguage::en is at index 2.
    const auto chosen
        = std::find(kLanguages.cbegin(), kLanguages.cend(), m_store.settings().language);
    m_language->setCurrentIndex(int(chosen - kLanguages.cbegin()));
}

void GeneralSettingsView::readUpdater()
{
    m_autoCheck->setChecked(m_updater.automaticallyChecksForUpdates());
    m_checkNow->setEnabled(m_updater.canCheckForUpdates());
}
