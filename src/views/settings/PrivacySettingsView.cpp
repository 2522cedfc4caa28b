/*
 * Builds the privacy tab from two sections, a status row (symbol beside wrapped text) and a button
 * row, and keeps them in step with the coordinator's granted flag and the language bundle. Showing
 * the tab asks the coordinator to probe again, and a change of the flag reaches showStatus through
 * isGrantedChanged. relabel also redraws the status, since its texts come from the bundle.
 */
#include "views/settings/PrivacySettingsView.h"

#include "services/desktop/FullDiskAccessCoordinator.h"
#include "services/language/LanguageEnvironment.h"
#include "views/common/Style.h"
#include "views/common/SymbolIcons.h"
#include "views/common/TextKey.h"
#include "views/settings/SettingsForm.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

PrivacySettingsView::PrivacySettingsView(FullDiskAccessCoordinator &coordinator,
                                         LanguageEnvironment &lang, QWidget *parent)
    : QWidget(parent)
    , m_coordinator(coordinator)
    , m_lang(lang)
    , m_symbol(new QLabel)
    , m_status(new QLabel)
    , m_showPromptAgain(new QPushButton)
{
    auto *form = new QVBoxLayout(this);
    auto *status = new QHBoxLayout;
    status->setSpacing(8);
    // Aligned to the top so the symbol stays beside the first line when the text wraps.
    status->addWidget(m_symbol, 0, Qt::AlignTop);
    status->addWidget(m_status, 1);
    m_status->setWordWrap(true);
    SettingsForm::addLayout(*SettingsForm::addSection(*form), status);
    auto *actions = SettingsForm::addSection(*form);
    SettingsForm::addButtonRow(*actions, m_showPromptAgain);
    form->addStretch(1);

    connect(m_showPromptAgain, &QPushButton::clicked, this, [this] {
        // The button only marks the onboarding presentation as pending with the coordinator; it
        // shows nothing itself.
        m_coordinator.setPending(FullDiskAccessCoordinator::Presentation::onboarding);
    });
    connect(&m_coordinator, &FullDiskAccessCoordinator::isGrantedChanged, this,
            &PrivacySettingsView::showStatus);
    connect(&m_lang, &LanguageEnvironment::bundleChanged, this, &PrivacySettingsView::relabel);
    // Fills every text and the status once before any signal has arrived.
    relabel();
}

QSize PrivacySettingsView::sizeHint() const
{
    return SettingsForm::fixedTabSize(*this, {420, 300});
}

void PrivacySettingsView::showEvent(QShowEvent *event)
{
    // Probes before the base handler runs; a changed answer comes back through isGrantedChanged.
    m_coordinator.probeNow();
    QWidget::showEvent(event);
}

void PrivacySettingsView::relabel()
{
    m_showPromptAgain->setText(m_lang.text(QStringLiteral("fda.action.showPromptAgain")));
    showStatus();
}

void PrivacySettingsView::showStatus()
{
    const bool granted = m_coordinator.isGranted();
    m_status->setText(
        m_lang.text(granted ? textKey("fda.status.granted") : textKey("fda.status.denied")));
    const QString symbol = granted ? QStringLiteral("checkmark.circle.fill")
                                   : QStringLiteral("exclamationmark.triangle.fill");
    const QColor color = granted ? Style::success(palette()) : Style::warning(palette());
    // The symbol is sized to one line of the status text and drawn at the widget's pixel ratio.
    m_symbol->setPixmap(
        SymbolIcons::pixmap(symbol, m_status->fontMetrics().height(), color, devicePixelRatioF()));
}
