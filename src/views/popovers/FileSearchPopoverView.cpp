/*
 * A file-search popover: a title bar with a settings gear, a query field, and a stacked area that
 * shows either a state page (a busy bar and a message) or the hit list. The FileSearchStore owns
 * the query, the results and the build state; its signals drive updateRows and updateState here.
 * The selection is held as the selected hit's URL rather than a row number, so it follows the same
 * hit across result changes. One FieldKeys list both handles the field's keys and fills the hint
 * bar. Opening a hit is handed either to the store (Enter) or to the FileOpener after closing
 * (Ctrl+Enter).
 */
#include "views/popovers/FileSearchPopoverView.h"

#include "model/basics/Clock.h"
#include "search/store/FileSearchStore.h"
#include "services/desktop/FileOpener.h"
#include "services/language/LanguageEnvironment.h"
#include "services/logging/Log.h"
#include "state/app/SettingsTabStore.h"
#include "views/common/Beeper.h"
#include "views/common/FileTypeIcons.h"
#include "views/common/KeyHintBarView.h"
#include "views/common/PopoverTitleBarView.h"
#include "views/common/Style.h"
#include "views/common/SymbolIcons.h"
#include "views/common/TextKey.h"
#include "views/popovers/FieldKeyFilter.h"
#include "views/popovers/PopoverLayout.h"
#include "views/popovers/PopoverList.h"
#include "views/popovers/SearchRenderTrace.h"
#include "views/popovers/SearchResultSelection.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

bool isBuilding(const FileSearchStore::BuildState &state)
{
    return state.kind == FileSearchStore::BuildState::Kind::building;
}

}  // namespace

FileSearchPopoverView::FileSearchPopoverView(FileSearchStore &store, LanguageEnvironment &language,
                                             Services services, QWidget *parent)
    : QWidget(parent)
    , m_store(store)
    , m_language(language)
    , m_services(std::move(services))
    , m_layout(std::make_unique<PopoverLayout>(
          PopoverLayout::build(this, language, QStringLiteral("magnifyingglass"))))
    , m_settings(new QToolButton(m_layout->titleBar))
    , m_field(addPlainField(m_layout->content, this))
    , m_results(new QStackedWidget(this))
    , m_stateArea(new QWidget(m_results))
    , m_busy(new QProgressBar(m_stateArea))
    , m_stateLabel(new QLabel(m_stateArea))
    , m_list(new PopoverList(m_results))
{
    // The gear sits at the trailing end of the title row.
    m_settings->setAutoRaise(true);
    m_settings->setFocusPolicy(Qt::NoFocus);
    m_settings->setIcon(
        SymbolIcons::icon(QStringLiteral("gearshape"), Style::secondary(palette())));
    m_layout->titleBar->layout()->addWidget(m_settings);
    connect(m_settings, &QToolButton::clicked, this, &FileSearchPopoverView::openSearchSettings);

    m_layout->content->addWidget(Style::divider(Qt::Horizontal, this));
    // m_busy was created as a QProgressBar in the initialiser list, which makes the cast valid.
    auto *busy = static_cast<QProgressBar *>(m_busy);
    busy->setRange(0, 0);  // indeterminate
    busy->setTextVisible(false);
    busy->setFixedSize(48, 6);
    // Stretches on every side centre the bar and the label within the state page.
    auto *line = new QHBoxLayout;
    line->setSpacing(8);
    line->addStretch();
    line->addWidget(m_busy);
    line->addWidget(m_stateLabel);
    line->addStretch();
    auto *center = new QVBoxLayout(m_stateArea);
    center->setSpacing(8);
    center->addStretch();
    center->addLayout(line);
    center->addStretch();
    Style::setTextColor(*m_stateLabel, Style::secondary(palette()));
    // The state page is added first and the list second. The content stretch factor of 1 gives
    // this area the popover's remaining height.
    m_results->addWidget(m_stateArea);
    m_results->addWidget(m_list);
    m_layout->content->addWidget(m_results, 1);

    // The same list is given to the filter and to the hint bar, so the hints always describe the
    // keys that are actually taken.
    const FieldKeys keys = fieldKeys();
    new FieldKeyFilter(m_field, keys);
    m_layout->hintBar->setHints(fieldKey::hints(keys));
    connect(m_list, &PopoverList::rowClicked, this, [this](qsizetype row) {
        // Clicks are checked against the current results, then stored by URL.
        if (row >= 0 && row < m_store.results().size())
            setSelectedID(m_store.results().at(row).url);
    });
    connect(m_field, &QLineEdit::textEdited, &m_store, &FileSearchStore::setQuery);
    connect(&m_store, &FileSearchStore::queryChanged, this, [this](const QString &query) {
        if (m_field->text() != query)
            m_field->setText(query);
        // Runs even when the text already matched, because the state message depends on whether
        // the query is empty.
        updateState();
    });
    connect(&m_store, &FileSearchStore::resultsChanged, this,
            &FileSearchPopoverView::resultsChanged);
    connect(&m_store, &FileSearchStore::buildStateChanged, this,
            &FileSearchPopoverView::updateState);
    connect(&m_store, &FileSearchStore::hitVanished, this, [this] { m_services.beeper.beep(); });
    connect(&m_language, &LanguageEnvironment::bundleChanged, this,
            &FileSearchPopoverView::relabel);

    // setText does not emit textEdited, so loading the store's query does not send it back to the
    // store.
    m_field->setText(m_store.query());
    setFixedWidth(fixedWidth);
    relabel();
    updateRows();
}

FileSearchPopoverView::~FileSearchPopoverView() = default;

int FileSearchPopoverView::contentHeight(qsizetype hits)
{
    // With no hits the height is 331. Otherwise it is 135 plus 40 per hit, counting at most 12: 3
    // hits give 255, and 12 or more give 615.
    if (hits == 0)
        return 331;
    return 135 + 40 * int(std::min<qsizetype>(hits, 12));
}

PopoverRow FileSearchPopoverView::rowFor(const SearchHit &hit)
{
    // The URL serves as both the subtitle and the fifth field. No match highlight is given.
    return {hit.name, hit.url, fileKindSymbol(fileKindOf(hit.name, hit.isDirectory)), {}, hit.url};
}

bool FileSearchPopoverView::showsBuildingIndicator() const
{
    // isHidden answers whether the bar was hidden explicitly. This holds even while the state page
    // is not the current one, when isVisible would be false.
    return !m_busy->isHidden();
}

void FileSearchPopoverView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only the first showing moves the focus. The zero-delay timer waits until the show has
    // finished, and it is dropped if m_field is destroyed before it fires.
    if (m_appeared)
        return;
    m_appeared = true;
    QTimer::singleShot(0, m_field, [this] { m_field->setFocus(); });
}

void FileSearchPopoverView::relabel()
{
    const QString title = m_language.text(QStringLiteral("search.title"));
    m_layout->titleBar->setTitle(title);
    setWindowTitle(title);
    m_settings->setToolTip(m_language.text(QStringLiteral("search.hint.settings")));
    m_field->setPlaceholderText(m_language.text(QStringLiteral("search.placeholder")));
    // Re-run so the state message is retranslated as well.
    updateState();
}

void FileSearchPopoverView::resultsChanged()
{
    // The selection is resolved against the new results first, so updateRows highlights it at its
    // new row.
    setSelectedID(resolveSearchSelection(m_selectedID, m_store.results()));
    updateRows();
    renderTrace();
}

void FileSearchPopoverView::updateRows()
{
    const QList<SearchHit> hits = m_store.results();
    setFixedHeight(contentHeight(hits.size()));
    // The hits are captured by copy, so rows built later come from the list the reset was made
    // with.
    m_list->rows().reset(hits.size(), [hits](qsizetype row) { return rowFor(hits.at(row)); });
    m_results->setCurrentWidget(hits.isEmpty() ? m_stateArea : m_list);
    // The same selection at its new place: highlighted, not scrolled to.
    m_list->showSelectedRow(selectedRow(), false);
    updateState();
}

void FileSearchPopoverView::updateState()
{
    const bool building = isBuilding(m_store.buildState());
    m_busy->setVisible(building);
    // When the store is not building and the query is empty, the label is hidden and keeps its old
    // text.
    if (building)
        m_stateLabel->setText(m_language.text(QStringLiteral("search.building")));
    else if (!m_store.query().isEmpty())
        m_stateLabel->setText(m_language.text(QStringLiteral("search.noMatch")));
    m_stateLabel->setVisible(building || !m_store.query().isEmpty());
}

std::optional<qsizetype> FileSearchPopoverView::selectedRow() const
{
    const QList<SearchHit> &hits = m_store.results();
    // With no selection the loop does not run and the result is none. The first hit with the
    // matching URL gives the row.
    for (qsizetype i = 0; m_selectedID && i < hits.size(); ++i) {
        if (hits.at(i).url == *m_selectedID)
            return i;
    }
    return std::nullopt;
}

void FileSearchPopoverView::setSelectedID(const std::optional<QString> &id)
{
    // An unchanged selection returns here, so no scroll follows.
    if (id == m_selectedID)
        return;
    m_selectedID = id;
    m_list->showSelectedRow(selectedRow());
}

void FileSearchPopoverView::renderTrace()
{
    const std::chrono::nanoseconds now = m_services.clock.uptime();
    const QList<SearchHit> &hits = m_store.results();
    // The state is "rows" whenever there are hits, even during a build. Otherwise it is "building"
    // or "no-match".
    const char *state = !hits.isEmpty()    ? "rows"
        : isBuilding(m_store.buildState()) ? "building"
                                           : "no-match";
    // Both times are measured back from the same `now`: from the results stamp, and from the
    // keystroke stamp when there is one.
    const std::optional<std::chrono::nanoseconds> keystroke = m_store.resultsKeystrokeStamp();
    // The line holds the query, what the user typed: a debug line, kept out
    // of the system log unless debug logging is on.
    ML_LOG(LogCategory::search,
           searchRenderTraceLine(hits.size(), m_store.query(), state, now - m_store.resultsStamp(),
                                 keystroke ? std::optional(now - *keystroke) : std::nullopt),
           LogLevel::debug);
}

FieldKeys FileSearchPopoverView::fieldKeys()
{
    using fieldKey::handled;
    // The two Return/Enter entries differ only in whether Ctrl is held. Up and Down have no
    // condition, so held-down repeats keep stepping.
    return {
        {{Qt::Key_Up, Qt::Key_Down},
         {},
         fieldKey::stepping([this](int by) {
             setSelectedID(steppedSearchSelection(m_selectedID, by, m_store.results()));
         }),
         {QStringLiteral("↑↓"), textKey("search.hint.move")}},
        {{Qt::Key_Return, Qt::Key_Enter},
         fieldKey::notRepeatedWithout(Qt::ControlModifier),
         handled([this] { openSelected(false); }),
         {QStringLiteral("Enter"), textKey("search.hint.open")}},
        {{Qt::Key_Return, Qt::Key_Enter},
         fieldKey::notRepeatedWith(Qt::ControlModifier),
         handled([this] { openSelected(true); }),
         {QStringLiteral("Ctrl+Enter"), textKey("search.hint.openApp")}},
        {{Qt::Key_Comma},
         fieldKey::withCtrl,
         handled([this] { openSearchSettings(); }),
         {QStringLiteral("Ctrl+,"), textKey("search.hint.settings")}},
        {{Qt::Key_Escape},
         {},
         handled([this] {
             // Escape first clears a non-empty query. Only a second press, with the query empty,
             // closes the popover.
             if (!m_store.query().isEmpty())
                 m_store.setQuery(QString());
             else
                 m_store.setShowPopover(false);
         }),
         {QStringLiteral("Esc"), textKey("search.hint.close")}},
    };
}

void FileSearchPopoverView::openSelected(bool inDefaultApplication)
{
    const std::optional<SearchHit> hit = selectedSearchHit(m_selectedID, m_store.results());
    // With no selected hit, Enter does nothing.
    if (!hit)
        return;
    if (inDefaultApplication) {
        // The search has done its part either way; a file no application
        // takes is said where the user goes back to, so the search closes
        // first. Taken before the closing, after which this view may be gone.
        FileOpener &opener = m_services.opener;
        const auto notOpened = m_services.notOpened;
        m_store.setShowPopover(false);
        // The callback captures the path and the copied handler, not `this`. It may run after the
        // view is gone.
        opener.open(hit->url, [path = hit->url, notOpened](const FileOpenFailure &reason) {
            if (notOpened)
                notOpened(path, reason);
        });
        return;
    }
    // The store closes the view once the tab is open, or beeps and drops
    // the hit; the task runs on by itself.
    m_store.open(*hit);
}

void FileSearchPopoverView::openSearchSettings()
{
    // The search tab is chosen before the popover closes. openSettings is called only when one was
    // provided.
    m_services.settingsTabs.setSelectedTab(searchSettingsTab);
    m_store.setShowPopover(false);
    if (m_services.openSettings)
        m_services.openSettings();
}
