#include "state/palette/CommandPaletteStore.h"

#include "model/files/Paths.h"
#include "model/keys/CommandCatalog.h"
#include "model/keys/FuzzyMatcher.h"
#include "model/keys/KeyBindingMap.h"
#include "platform/files/FileOps.h"
#include "services/language/LanguageEnvironment.h"
#include "services/stores/AppSettingsStore.h"
#include "services/stores/BookmarkStore.h"
#include "services/stores/VisitHistoryStore.h"
#include "state/app/AppState.h"
#include "state/palette/CommandPaletteStoreKeywords.h"

#include <QUuid>

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace {

constexpr qsizetype kMaxRecentCommands = 5;
constexpr qsizetype kMaxRecentFolders = 10;

// The id of row `row` of one rebuild of the rows: the rebuild's fresh UUID,
// drawn once from the store's source, with the row's number folded into its
// last six bytes (which hold no version or variant bits). Every row still
// gets an id no other row and no earlier rebuild has, but the source is
// asked once per keystroke instead of once per row: over 30,000 rows the
// system's random source alone took a quarter of a keystroke.
QUuid rowId(const QUuid &base, qsizetype row)
{
    // The last six bytes of the RFC 4122 form are data4[2..7].
    QUuid id = base;
    for (int i = 0; i < 6; ++i)
        id.data4[7 - i] ^= uchar((quint64(row) >> (8 * i)) & 0xff);
    return id;
}

// Folder rows are prepared without ids: each showing draws fresh ones.
class NoIds final : public UuidSource {
public:
    QUuid make() override { return {}; }
};

PaletteItem visitRow(const VisitHistoryEntry &entry)
{
    NoIds none;
    return PaletteItem::recentFolder(none, entry.url, {}, 0);
}

PaletteItem bookmarkRow(const Bookmark &bookmark)
{
    NoIds none;
    return PaletteItem::bookmark(none, bookmark.id, bookmark.url, {}, 0);
}

// Lists each ranked best first, merged into one best first; at equal scores
// an earlier list's rows come first. The same order as a stable sort of the
// lists laid end to end.
template<typename Row>
std::vector<Row> mergedByScore(std::initializer_list<const std::vector<Row> *> lists)
{
    struct Source {
        const std::vector<Row> *rows;
        size_t next = 0;
    };
    std::vector<Source> sources;
    size_t total = 0;
    for (const std::vector<Row> *list : lists) {
        sources.push_back({list});
        total += list->size();
    }
    std::vector<Row> merged;
    merged.reserve(total);
    while (merged.size() < total) {
        Source *best = nullptr;
        for (Source &source : sources) {
            if (source.next < source.rows->size()
                && (!best
                    || (*source.rows)[source.next].hit.score > (*best->rows)[best->next].hit.score))
                best = &source;
        }
        merged.push_back((*best->rows)[best->next++]);
    }
    return merged;
}

}  // namespace

CommandPaletteStore::CommandPaletteStore(BookmarkStore &bookmarkStore, AppState &appState,
                                         VisitHistoryStore &visitHistoryStore,
                                         LanguageEnvironment &languageEnvironment,
                                         UuidSource &uuids, QObject *parent)
    : QObject(parent)
    , m_bookmarkStore(bookmarkStore)
    , m_appState(appState)
    , m_visitHistoryStore(visitHistoryStore)
    , m_languageEnvironment(languageEnvironment)
    , m_uuids(uuids)
    , m_visitRows(visitRow)
    , m_bookmarkRows(bookmarkRow)
{
    // Queued and tied to this object: a language switch re-labels the rows
    // once the switch is over, and never reaches a destroyed store.
    connect(&m_languageEnvironment, &LanguageEnvironment::bundleChanged, this,
            &CommandPaletteStore::refresh, Qt::QueuedConnection);
}

void CommandPaletteStore::setPresented(bool presented)
{
    if (presented == m_isPresented)
        return;
    m_isPresented = presented;
    Q_EMIT isPresentedChanged(presented);
}

void CommandPaletteStore::setQuery(const QString &query)
{
    const bool changed = query != m_query;
    m_query = query;
    if (changed)
        Q_EMIT queryChanged(m_query);
    refresh();
}

void CommandPaletteStore::setSelectedIndex(qint64 index)
{
    if (index == m_selectedIndex)
        return;
    m_selectedIndex = index;
    Q_EMIT selectedIndexChanged(index);
}

void CommandPaletteStore::setKeyCommandDispatch(std::optional<Dispatch> dispatch)
{
    m_keyCommandDispatch = std::move(dispatch);
    Q_EMIT keyCommandDispatchChanged();
}

void CommandPaletteStore::present()
{
    setQuery(QString());
    setSelectedIndex(0);
    setPresented(true);
}

void CommandPaletteStore::selectNext()
{
    if (itemCount() > 0)
        setSelectedIndex((m_selectedIndex + 1) % itemCount());
}

void CommandPaletteStore::selectPrevious()
{
    if (itemCount() > 0)
        setSelectedIndex((m_selectedIndex + itemCount() - 1) % itemCount());
}

PaletteItem CommandPaletteStore::itemAt(qsizetype row) const
{
    const RankedRow &ranked = m_rows.at(size_t(row));
    PaletteItem item = ranked.source == RankedRow::Source::Command
        ? m_commandRows.at(ranked.hit.index)
        : ranked.source == RankedRow::Source::Visit ? m_visitRows.row(ranked.hit, m_query)
                                                    : m_bookmarkRows.row(ranked.hit, m_query);
    item.id = rowId(m_rowIdBase, row);
    return item;
}

const QList<PaletteItem> &CommandPaletteStore::items() const
{
    if (!m_items) {
        QList<PaletteItem> items;
        items.reserve(itemCount());
        for (qsizetype row = 0; row < itemCount(); ++row)
            items.append(itemAt(row));
        m_items = std::move(items);
    }
    return *m_items;
}

QList<CommandPaletteStore::CatalogCommand> CommandPaletteStore::catalogCommands() const
{
    const KeyBindingMap bindings {m_appState.stores().appSettings.settings().keyBindings};
    QList<CatalogCommand> commands;
    for (const CommandCatalog::Entry &entry : CommandCatalog::commandEntries()) {
        commands.append({*entry.command, m_languageEnvironment.text(entry.labelKey),
                         CommandCatalog::keyHint(*entry.command, bindings)});
    }
    return commands;
}

std::vector<CommandPaletteStore::RankedRow> CommandPaletteStore::queriedRows()
{
    NoIds none;
    for (const CatalogCommand &c : catalogCommands()) {
        const std::optional<FuzzyMatcher::Match> title = FuzzyMatcher::match(c.title, m_query);
        const std::optional<FuzzyMatcher::Match> words
            = FuzzyMatcher::match(paletteKeywords(c.command), m_query);
        // The title's characters are highlighted whenever it matches, even
        // when the English keywords score better: those are never shown.
        if (title) {
            const qint64 score = std::max(title->score, words ? words->score : title->score);
            m_commandRows.append(
                PaletteItem::command(none, c.command, c.title, c.hint, title->positions, score));
        } else if (words) {
            m_commandRows.append(
                PaletteItem::command(none, c.command, c.title, c.hint, {}, words->score));
        }
    }
    std::stable_sort(m_commandRows.begin(), m_commandRows.end(),
                     [](const PaletteItem &a, const PaletteItem &b) { return a.score > b.score; });
    std::vector<RankedRow> commands;
    for (qsizetype i = 0; i < m_commandRows.size(); ++i)
        commands.push_back({RankedRow::Source::Command, {i, m_commandRows.at(i).score, false}});
    const auto folderRows = [this](auto &folders, RankedRow::Source source) {
        std::vector<RankedRow> rows;
        const std::vector<FuzzyMatcher::FolderHit> hits = folders.ranked(m_query);
        rows.reserve(hits.size());
        for (const FuzzyMatcher::FolderHit &hit : hits)
            rows.push_back({source, hit});
        return rows;
    };
    const std::vector<RankedRow> visits = folderRows(m_visitRows, RankedRow::Source::Visit);
    const std::vector<RankedRow> bookmarks
        = folderRows(m_bookmarkRows, RankedRow::Source::Bookmark);
    // At equal scores commands stay before folders, folders before
    // bookmarks.
    return mergedByScore({&commands, &visits, &bookmarks});
}

std::vector<CommandPaletteStore::RankedRow> CommandPaletteStore::unqueriedRows()
{
    NoIds none;
    const QList<CatalogCommand> commands = catalogCommands();
    const qsizetype recentCount = std::min(kMaxRecentCommands, m_recentCommandKeys.size());
    std::vector<RankedRow> rows;
    rows.reserve(size_t(recentCount + std::min(kMaxRecentFolders, m_visitRows.size())
                        + m_bookmarkRows.size()));
    for (qsizetype i = 0; i < recentCount; ++i) {
        const KeyCommand &command = m_recentCommandKeys.at(i);
        const qint64 score = m_recentCommandKeys.size() - i;
        const auto found
            = std::find_if(commands.cbegin(), commands.cend(),
                           [&](const CatalogCommand &c) { return c.command == command; });
        // Every palette command comes from the catalogue; the case name is
        // only a safe fallback.
        const QString title = found != commands.cend() ? found->title : rawValue(command.kind());
        const QString hint = found != commands.cend() ? found->hint : QString();
        m_commandRows.append(PaletteItem::command(none, command, title, hint, {}, score));
        rows.push_back({RankedRow::Source::Command, {i, score, false}});
    }
    for (qsizetype i = 0; i < std::min(kMaxRecentFolders, m_visitRows.size()); ++i)
        rows.push_back({RankedRow::Source::Visit, {i, kMaxRecentFolders - i, false}});
    for (qsizetype i = 0; i < m_bookmarkRows.size(); ++i)
        rows.push_back({RankedRow::Source::Bookmark, {i, m_bookmarkRows.size() - i, false}});
    return rows;
}

void CommandPaletteStore::refresh()
{
    m_commandRows.clear();
    m_visitRows.prepare(m_visitHistoryStore.entries());
    m_bookmarkRows.prepare(m_bookmarkStore.bookmarks());
    setRows(m_query.isEmpty() ? unqueriedRows() : queriedRows());
    setSelectedIndex(0);
}

void CommandPaletteStore::setRows(std::vector<RankedRow> rows)
{
    const bool bothEmpty = rows.empty() && m_rows.empty();
    m_rows = std::move(rows);
    m_rowIdBase = m_uuids.make();
    m_items.reset();
    // Every rebuilt row has a fresh id: the rows differ unless both are
    // empty.
    if (!bothEmpty)
        Q_EMIT itemsChanged();
}

void CommandPaletteStore::executeSelected(const Dispatch &dispatch)
{
    if (m_selectedIndex >= 0 && m_selectedIndex < itemCount()) {
        const PaletteItemKind kind = itemAt(m_selectedIndex).kind;
        if (const auto *command = std::get_if<PaletteItemKind::Command>(&kind.value)) {
            if (dispatch)
                dispatch(command->command);
            recordRecentCommand(command->command);
        } else if (const auto *folder = std::get_if<PaletteItemKind::RecentFolder>(&kind.value)) {
            navigateToFolder(folder->url);
        } else if (const auto *bookmark = std::get_if<PaletteItemKind::Bookmark>(&kind.value)) {
            navigateToFolder(bookmark->url);
        }
    }
    setPresented(false);
}

void CommandPaletteStore::recordRecentCommand(const KeyCommand &command)
{
    QList<KeyCommand> recent {command};
    for (const KeyCommand &old : m_recentCommandKeys) {
        if (old != command && recent.size() < kMaxRecentCommands)
            recent.append(old);
    }
    if (recent == m_recentCommandKeys)
        return;
    m_recentCommandKeys = recent;
    Q_EMIT recentCommandKeysChanged(m_recentCommandKeys);
}

void CommandPaletteStore::navigateToFolder(const QString &url)
{
    if (itemExists(urlPath(url))) {
        // The navigator's own rules apply: it records the visit and lists
        // the folder.
        BrowserTab *active = m_appState.activeTab();
        if (active && !active->navigator().refusesUndecodableFolder(urlPath(url)))
            active->navigator().navigate(urlPath(url));
        return;
    }
    QString message = m_languageEnvironment.text(QStringLiteral("palette.errorNotFound"));
    setNavigationErrorMessage(message.replace(QLatin1String("%1"), urlLastPathComponent(url)));
}

void CommandPaletteStore::clearNavigationErrorMessage()
{
    if (!m_navigationErrorMessage)
        return;
    m_navigationErrorMessage.reset();
    Q_EMIT navigationErrorMessageChanged(m_navigationErrorMessage);
}

void CommandPaletteStore::setNavigationErrorMessage(const QString &message)
{
    if (m_navigationErrorMessage == message)
        return;
    m_navigationErrorMessage = message;
    Q_EMIT navigationErrorMessageChanged(m_navigationErrorMessage);
}
