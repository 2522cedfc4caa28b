#include "views/settings/SearchSettingsView.h"

#include "model/search/NoiseExclusionMatcher.h"
#include "services/language/LanguageEnvironment.h"
#include "services/stores/AppSettingsStore.h"
#include "views/common/Inset.h"
#include "views/common/ShownAsWritten.h"
#include "views/settings/ReorderableRowList.h"
#include "views/settings/SettingsForm.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace NoiseExclusionMatcher;

SearchSettingsView::SearchSettingsView(AppSettingsStore &store, LanguageEnvironment &lang,
                                       QWidget *parent)
    : QWidget(parent)
    , m_store(store)
    , m_lang(lang)
    , m_caption(SettingsForm::secondaryLabel(/*caption=*/true))
    , m_rows(new ReorderableRowList)
    , m_add(new QPushButton)
    , m_removeSelected(m_rows->addDeleteAction())
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    addInset(*layout, m_caption, QMargins(12, 12, 12, 6));
    layout->addWidget(m_rows, 1);
    SettingsForm::addBottomBar(*layout, m_add, QStringLiteral("plus"));

    connect(m_add, &QPushButton::clicked, this, [this] {
        m_store.setNoiseExclusions(QStringList(m_store.settings().noiseExclusions) << QString());
        // What the user types next goes into the new row, in sight.
        const int last = m_rows->rowCount() - 1;
        m_rows->row(last)->findChild<QLineEdit *>(QStringLiteral("pattern"))->setFocus();
        m_rows->revealRow(last);
    });
    connect(m_rows, &ReorderableRowList::deleteRequested, this,
            [this](const QList<int> &positions) {
                m_store.setNoiseExclusions(
                    exclusionsRemoving(m_store.settings().noiseExclusions,
                                       std::set<qsizetype>(positions.begin(), positions.end())));
            });
    connect(m_rows, &ReorderableRowList::moveRequested, this, [this](int from, int gap) {
        m_store.setNoiseExclusions(
            exclusionsMoving(m_store.settings().noiseExclusions, {from}, gap));
    });
    connect(&m_store, &AppSettingsStore::settingsChanged, this, &SearchSettingsView::showSettings);
    connect(&m_lang, &LanguageEnvironment::bundleChanged, this, &SearchSettingsView::relabel);
    relabel();
}

QSize SearchSettingsView::sizeHint() const
{
    return SettingsForm::fixedTabSize(*this, {460, 360});
}

QWidget *SearchSettingsView::makeRow(int position)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    auto *pattern = new QLineEdit;
    pattern->setObjectName(QStringLiteral("pattern"));
    layout->addWidget(pattern, 1);
    auto *trash = new QToolButton;
    trash->setObjectName(QStringLiteral("trash"));
    trash->setAutoRaise(true);
    SettingsForm::setSymbol(*trash, QStringLiteral("trash"));
    layout->addWidget(trash);
    connect(pattern, &QLineEdit::textEdited, this, [this, position, pattern](const QString &text) {
        m_store.setNoiseExclusions(
            exclusionsReplacing(m_store.settings().noiseExclusions, position, text));
        // The field shows what the store holds, whatever it made of the edit.
        const QString stored = m_store.settings().noiseExclusions.value(position);
        if (pattern->text() != stored)
            pattern->setText(stored);
    });
    connect(trash, &QToolButton::clicked, this, [this, position] {
        m_store.setNoiseExclusions(
            exclusionsRemoving(m_store.settings().noiseExclusions, {position}));
    });
    return row;
}

void SearchSettingsView::relabel()
{
    m_caption->setText(m_lang.text(QStringLiteral("search.settings.caption")));
    m_rows->setEmptyText(m_lang.text(QStringLiteral("search.settings.empty")));
    m_add->setText(m_lang.text(QStringLiteral("search.settings.add")));
    m_removeSelected->setText(
        shownAsWritten(m_lang.text(QStringLiteral("search.settings.deleteSelected"))));
    showSettings();
}

void SearchSettingsView::showSettings()
{
    const QStringList &patterns = m_store.settings().noiseExclusions;
    m_rows->setRowCount(int(patterns.size()), [this](int position) { return makeRow(position); });
    for (int i = 0; i < m_rows->rowCount(); ++i) {
        auto *pattern = m_rows->row(i)->findChild<QLineEdit *>(QStringLiteral("pattern"));
        if (pattern->text() != patterns.at(i))
            pattern->setText(patterns.at(i));
        pattern->setPlaceholderText(m_lang.text(QStringLiteral("search.settings.placeholder")));
        m_rows->row(i)
            ->findChild<QToolButton *>(QStringLiteral("trash"))
            ->setToolTip(m_lang.text(QStringLiteral("search.settings.delete")));
    }
}
