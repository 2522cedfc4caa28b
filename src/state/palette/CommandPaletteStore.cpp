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

// The ids of one rebuild of the rows: one fresh UUID drawn from the store's
// source, then, for each row, that UUID with the row's number folded into
// its last six bytes (which hold no version or variant bits). Every row
// still gets an id no other row and no earlier rebuild has, but the source
// is asked once per keystroke instead of once per row: over 30,000 rows the
// system's random source alone took a quarter of a keystroke.
class RowIds final : public UuidSource {
public:
    explicit RowIds(UuidSource &source)
        : m_base(source.make())
    { }

    QUuid make() override
    {
        // The last six bytes of the RFC 4122 form are data4[2..7].
        QUuid id = m_base;
        const quint64 row = m_rows++;
        for (int i = 0; i < 6; ++i)
            id.data4[7 - i] ^= uchar((row >> (8 * i)) & 0xff);
        return id;
    }

private:
    QUuid m_base;
    quint64 m_rows = 0;
};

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
// lists laid end to end, without moving every row through a sort.
QList<PaletteItem> mergedByScore(std::initializer_list<QList<PaletteItem> *> lists)
{
    struct Source {
        QList<PaletteItem> *rows;
        qsizetype next = 0;
    };
    std::vector<Source> sources;
    qsizetype total = 0;
    for (QList<PaletteItem> *list : lists) {
        sources.push_back({list});
        total += list->size();
    }
    QList<PaletteItem> merged;
    merged.reserve(total);
    while (merged.size() < total) {
        Source *best = nullptr;
        for (Source &source : sources) {
            if (source.next < source.rows->size()
                && (!best || source.rows->at(source.next).score > best->rows->at(best->next).score))
                best = &source;
        }
        merged.append(std::move((*best->rows)[best->next++]));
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
    if (!m_items.isEmpty())
        setSelectedIndex((m_selectedIndex + 1) % m_items.size());
}

void CommandPaletteStore::selectPrevious()
{
    if (!m_items.isEmpty())
        setSelectedIndex((m_selectedIndex + m_items.size() - 1) % m_items.size());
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

QList<PaletteItem> CommandPaletteStore::queriedItems()
{
    RowIds ids(m_uuids);
    QList<PaletteItem> result;
    for (const CatalogCommand &c : catalogCommands()) {
        const std::optional<FuzzyMatcher::Match> title = FuzzyMatcher::match(c.title, m_query);
        const std::optional<FuzzyMatcher::Match> words
            = FuzzyMatcher::match(paletteKeywords(c.command), m_query);
        // The title's characters are highlighted whenever it matches, even
        // when the English keywords score better: those are never shown.
        if (title) {
            const qint64 score = std::max(title->score, words ? words->score : title->score);
            result.append(
                PaletteItem::command(ids, c.command, c.title, c.hint, title->positions, score));
        } else if (words) {
            result.append(PaletteItem::command(ids, c.command, c.title, c.hint, {}, words->score));
        }
    }
    std::stable_sort(result.begin(), result.end(),
                     [](const PaletteItem &a, const PaletteItem &b) { return a.score > b.score; });
    QList<PaletteItem> visits = m_visitRows.ranked(m_visitHistoryStore.entries(), m_query, ids);
    QList<PaletteItem> bookmarks = m_bookmarkRows.ranked(m_bookmarkStore.bookmarks(), m_query, ids);
    // At equal scores commands stay before folders, folders before
    // bookmarks.
    return mergedByScore({&result, &visits, &bookmarks});
}

QList<PaletteItem> CommandPaletteStore::unqueriedItems()
{
    RowIds ids(m_uuids);
    QList<PaletteItem> result;
    const QList<CatalogCommand> commands = catalogCommands();
    const qsizetype recentCount = std::min(kMaxRecentCommands, m_recentCommandKeys.size());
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
        result.append(PaletteItem::command(ids, command, title, hint, {}, score));
    }
    const QList<VisitHistoryEntry> &visits = m_visitHistoryStore.entries();
    for (qsizetype i = 0; i < std::min(kMaxRecentFolders, visits.size()); ++i)
        result.append(m_visitRows.row(visits, i, ids, kMaxRecentFolders - i));
    const QList<Bookmark> &bookmarks = m_bookmarkStore.bookmarks();
    result.reserve(result.size() + bookmarks.size());
    for (qsizetype i = 0; i < bookmarks.size(); ++i)
        result.append(m_bookmarkRows.row(bookmarks, i, ids, bookmarks.size() - i));
    return result;
}

void CommandPaletteStore::refresh()
{
    setItems(m_query.isEmpty() ? unqueriedItems() : queriedItems());
    setSelectedIndex(0);
}

void CommandPaletteStore::setItems(QList<PaletteItem> items)
{
    if (items == m_items)
        return;
    m_items = std::move(items);
    Q_EMIT itemsChanged(m_items);
}

void CommandPaletteStore::executeSelected(const Dispatch &dispatch)
{
    if (m_selectedIndex >= 0 && m_selectedIndex < m_items.size()) {
        const PaletteItemKind kind = m_items.at(m_selectedIndex).kind;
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
        // The navigator's own rules apply: it records the visit, and whoever
        // shows it lists the folder.
        if (BrowserTab *active = m_appState.activeTab())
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
