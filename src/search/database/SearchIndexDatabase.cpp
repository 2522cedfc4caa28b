#include "search/database/SearchIndexDatabase.h"

#include "model/files/Paths.h"
#include "platform/files/DataFileCalls.h"
#include "platform/files/SysError.h"
#include "platform/files/Utf8.h"
#include "search/index/PathSplit.h"
#include "services/datafiles/DataFolders.h"

#include <QFile>
#include <QFileInfo>

#include <SQLiteCpp/SQLiteCpp.h>
#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <limits>
#include <stdexcept>
#include <type_traits>

namespace {

// The schema. "v1" is applied once per file; the migrator records it in its
// own table so that a later opening runs none of these statements.
//
// `entries` is keyed by its text path alone: WITHOUT ROWID stores the rows in
// the primary key's tree instead of a rowid table plus a separate index, which
// on a 200,000-entry crawl made the file 41% smaller (137 -> 81 bytes per
// entry), writing 22% and reading back 40% cheaper in CPU time.
const char *const createEntries = "CREATE TABLE entries (\n"
                                  "    path TEXT PRIMARY KEY NOT NULL,\n"
                                  "    name TEXT NOT NULL,\n"
                                  "    isDirectory INTEGER NOT NULL\n"
                                  ") WITHOUT ROWID";
const char *const createMeta = "CREATE TABLE meta (\n"
                               "    key TEXT PRIMARY KEY NOT NULL,\n"
                               "    value TEXT NOT NULL\n"
                               ")";
const char *const createCheckpoints = "CREATE TABLE volume_checkpoints (\n"
                                      "    uuid TEXT PRIMARY KEY NOT NULL,\n"
                                      "    eventId TEXT NOT NULL\n"
                                      ")";

struct Migration {
    const char *identifier;
    std::initializer_list<const char *> statements;
};

const Migration migrations[] = {
    {"v1", {createEntries, createMeta, createCheckpoints}},
};

void applyMigrations(SQLite::Database &db)
{
    db.exec("CREATE TABLE IF NOT EXISTS applied_migrations (identifier TEXT PRIMARY KEY NOT NULL)");
    for (const Migration &migration : migrations) {
        SQLite::Transaction transaction(db, SQLite::TransactionBehavior::IMMEDIATE);
        SQLite::Statement applied(db, "SELECT 1 FROM applied_migrations WHERE identifier = ?");
        applied.bind(1, migration.identifier);
        if (applied.executeStep())
            continue;
        for (const char *statement : migration.statements)
            db.exec(statement);
        SQLite::Statement record(db, "INSERT INTO applied_migrations (identifier) VALUES (?)");
        record.bind(1, migration.identifier);
        record.exec();
        transaction.commit();
    }
}

// The text of the current row, in place: valid until the next step.
QByteArrayView columnBytes(const SQLite::Column &column)
{
    // The text first, then its length, as SQLite asks.
    const char *text = column.getText();
    return {text, column.getBytes()};
}

// An item's name is nearly always the last component of its path, and is
// then stored as empty text: no file has an empty name, and not reading a
// second copy of it makes the warm load of every row a third faster and the
// file a third smaller.
QByteArrayView lastComponent(QByteArrayView path)
{
    return path.sliced(lastSlash(path) + 1);
}

QString columnText(const SQLite::Column &column)
{
    return QString::fromUtf8(columnBytes(column));
}

// A decimal integer: an optional sign, then ASCII digits only, within the
// range of T. Anything else (empty text, blanks, a fraction, an overflow, a
// minus sign for an unsigned type) does not parse.
template<typename T>
std::optional<T> parseDecimal(const QString &text)
{
    const QByteArray bytes = text.toLatin1();
    const char *first = bytes.constData();
    const char *last = first + bytes.size();
    bool negative = false;
    if (first != last && (*first == '+' || *first == '-')) {
        negative = *first == '-';
        ++first;
    }
    if (first == last || (negative && std::is_unsigned_v<T>))
        return std::nullopt;
    for (const char *c = first; c != last; ++c) {
        if (*c < '0' || *c > '9')
            return std::nullopt;
    }
    quint64 magnitude = 0;
    const auto [end, error] = std::from_chars(first, last, magnitude);
    if (error != std::errc() || end != last)
        return std::nullopt;
    if constexpr (std::is_signed_v<T>) {
        if (negative) {
            // The smallest value's magnitude is one more than the largest's.
            const quint64 limit = quint64(std::numeric_limits<T>::max()) + 1;
            if (magnitude > limit)
                return std::nullopt;
            return magnitude == limit ? std::numeric_limits<T>::min() : T(-qint64(magnitude));
        }
    }
    if (magnitude > quint64(std::numeric_limits<T>::max()))
        return std::nullopt;
    return T(magnitude);
}

// Binds a UTF-8 text that the caller keeps alive until the statement has run.
void bindText(SQLite::Statement &statement, int index, const QByteArray &utf8)
{
    statement.bindNoCopy(index, utf8.constData());
}

}  // namespace

SearchIndexDatabase::SearchIndexDatabase(const QString &path)
{
    const QString folder = QFileInfo(path).absolutePath();
    try {
        DataFileCalls::makeFolders(folder);  // private, parents too: it names every file
    } catch (const SysError &) {
        throw std::runtime_error("cannot create the folder of the search index database");
    }
    // No mutex per call: the connection is only ever used by one thread at a time.
    m_db = std::make_unique<SQLite::Database>(QFile::encodeName(path).toStdString(),
                                              SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE
                                                  | SQLite::OPEN_NOMUTEX);
    // A crawl writes thousands of small transactions: the write-ahead log with
    // NORMAL syncing makes each commit an append, and a crash can lose at most
    // the last commits, never corrupt the file (the index is rebuilt anyway).
    m_db->exec("PRAGMA journal_mode = WAL");
    m_db->exec("PRAGMA synchronous = NORMAL");
    applyMigrations(*m_db);

    m_upsert = std::make_unique<SQLite::Statement>(
        *m_db, "INSERT OR REPLACE INTO entries (path, name, isDirectory) VALUES (?, ?, ?)");
    // A byte range rather than LIKE: LIKE ignores ASCII case, which on a
    // case-sensitive file system would delete the rows of another folder, and
    // it cannot use the primary key. Every path beneath P sorts in
    // [P + "/", P + "0"), "0" being the byte after "/".
    m_deleteSubtree = std::make_unique<SQLite::Statement>(
        *m_db, "DELETE FROM entries WHERE path = ? OR (path >= ? AND path < ?)");
    m_firstPage = std::make_unique<SQLite::Statement>(
        *m_db, "SELECT path, name, isDirectory FROM entries ORDER BY path LIMIT ?");
    m_nextPage = std::make_unique<SQLite::Statement>(
        *m_db, "SELECT path, name, isDirectory FROM entries WHERE path > ? ORDER BY path LIMIT ?");
    m_lastPage = std::make_unique<SQLite::Statement>(
        *m_db, "SELECT path, name, isDirectory FROM entries ORDER BY path DESC LIMIT ?");
    m_previousPage = std::make_unique<SQLite::Statement>(
        *m_db,
        "SELECT path, name, isDirectory FROM entries WHERE path < ? ORDER BY path DESC LIMIT ?");
}

SearchIndexDatabase::~SearchIndexDatabase() = default;

QString SearchIndexDatabase::defaultPath()
{
    return appendingPathComponent(DataFolders::forEnvironment().cache, fileName());
}

void SearchIndexDatabase::upsertEntries(const QList<RawEntry> &batch)
{
    SQLite::Transaction transaction(*m_db);
    for (const RawEntry &entry : batch)
        upsertRow(entry);
    transaction.commit();
}

void SearchIndexDatabase::upsertRow(const RawEntry &entry)
{
    // The reused statements are rewound with tryReset() before and after: after
    // a failed step, reset() would throw that old error again and the statement
    // would stay unusable for every later call.
    const QByteArray path = standardizedPath(entry.url).toUtf8();
    QByteArray name = entry.name.toUtf8();
    if (!name.isEmpty() && name == lastComponent(path))
        name.clear();
    m_upsert->tryReset();
    bindText(*m_upsert, 1, path);
    bindText(*m_upsert, 2, name);
    m_upsert->bind(3, entry.isDirectory ? 1 : 0);
    m_upsert->exec();
    m_upsert->tryReset();
}

void SearchIndexDatabase::deleteSubtree(const QString &path)
{
    SQLite::Transaction transaction(*m_db);
    deleteRows(path);
    transaction.commit();
}

void SearchIndexDatabase::deleteRows(const QString &path)
{
    const QString standardized = standardizedPath(path);
    // Only an absolute path has a subtree; a relative or empty one must not
    // turn into the range of the whole table.
    const bool hasSubtree = standardized.startsWith(QLatin1Char('/'));
    const QString prefix
        = standardized.endsWith(QLatin1Char('/')) ? standardized : standardized + QLatin1Char('/');
    const QByteArray exact = standardized.toUtf8();
    const QByteArray low = hasSubtree ? prefix.toUtf8() : QByteArray("1");
    const QByteArray high = hasSubtree ? QString(prefix.chopped(1) + QLatin1Char('0')).toUtf8()
                                       : QByteArray("0");  // an empty range
    m_deleteSubtree->tryReset();
    bindText(*m_deleteSubtree, 1, exact);
    bindText(*m_deleteSubtree, 2, low);
    bindText(*m_deleteSubtree, 3, high);
    m_deleteSubtree->exec();
    m_deleteSubtree->tryReset();
}

int SearchIndexDatabase::applyChangeSteps(const QList<ChangeStep> &steps)
{
    SQLite::Transaction transaction(*m_db);
    int failed = 0;
    for (const ChangeStep &step : steps) {
        // Each step is one statement, and SQLite undoes a failed statement
        // alone, the transaction going on: no savepoint is needed around it
        // (one cost twice as much as the step).
        try {
            if (step.kind == ChangeStep::Kind::upsert)
                upsertRow(step.entry);
            else
                deleteRows(step.entry.url);
        } catch (const SQLite::Exception &) {
            // Some failures end the whole transaction; the steps after it
            // would then each commit alone.
            if (sqlite3_get_autocommit(m_db->getHandle()))
                throw;
            ++failed;
        }
    }
    transaction.commit();
    return failed;
}

QList<SearchIndexDatabase::Row> SearchIndexDatabase::loadPage(const std::optional<QString> &after,
                                                              int limit)
{
    const RowPage page = loadRows(after, limit);
    QList<Row> rows;
    rows.reserve(page.size());
    for (qsizetype i = 0; i < page.size(); ++i)
        rows.append(page.row(i));
    return rows;
}

SearchIndexDatabase::RowPage SearchIndexDatabase::loadRows(const std::optional<QString> &after,
                                                           int limit)
{
    return readRows(*m_firstPage, *m_nextPage, after, limit);
}

SearchIndexDatabase::RowPage
SearchIndexDatabase::loadRowsBefore(const std::optional<QString> &before, int limit)
{
    RowPage rows = readRows(*m_lastPage, *m_previousPage, before, limit);
    std::reverse(rows.m_rows.begin(), rows.m_rows.end());
    return rows;
}

std::unique_ptr<SearchIndexDatabase> SearchIndexDatabase::openAnother() const
{
    // SQLite's own name for the file: empty for an in-memory database, which
    // a second connection would see as another, empty one.
    const char *file = sqlite3_db_filename(m_db->getHandle(), "main");
    if (!file || !*file)
        throw std::runtime_error("the search index database has no file to open again");
    return std::make_unique<SearchIndexDatabase>(QFile::decodeName(file));
}

SearchIndexDatabase::RowPage SearchIndexDatabase::readRows(SQLite::Statement &first,
                                                           SQLite::Statement &next,
                                                           const std::optional<QString> &bound,
                                                           int limit)
{
    SQLite::Statement &query = bound ? next : first;
    const QByteArray boundText = bound ? bound->toUtf8() : QByteArray();
    query.tryReset();
    int index = 1;
    if (bound)
        bindText(query, index++, boundText);
    query.bind(index, limit);
    RowPage rows;
    rows.reserve(qMin(limit, 100'000));
    if (query.executeStep()) {
        // The columns are taken once and read at every row: each getColumn()
        // copies a shared pointer, which costs more than reading the row.
        const SQLite::Column path = query.getColumn(0);
        const SQLite::Column name = query.getColumn(1);
        const SQLite::Column isDirectory = query.getColumn(2);
        do {
            const QByteArrayView pathText = columnBytes(path);
            const QByteArrayView nameText = columnBytes(name);
            const bool folder = isDirectory.getInt64() != 0;
            if (nameText.isEmpty())
                rows.appendNamedByPath(pathText, lastComponent(pathText).size(), folder);
            else
                rows.appendAsStored(pathText, nameText, folder);
        } while (query.executeStep());
    }
    query.tryReset();
    rows.makeValidUtf8();
    return rows;
}

SearchIndexDatabase::RowPage::RowPage(std::initializer_list<Row> rows)
{
    for (const Row &row : rows)
        append(row.path.toUtf8(), row.name.toUtf8(), row.isDirectory);
}

void SearchIndexDatabase::RowPage::reserve(qsizetype rows)
{
    // Most paths and names together take less than this; longer ones make
    // the text grow as usual.
    constexpr qsizetype typicalRowBytes = 96;
    m_rows.reserve(std::size_t(qMax(0, rows)));
    m_text.reserve(qMax(0, rows) * typicalRowBytes);
}

void SearchIndexDatabase::RowPage::truncate(qsizetype rows)
{
    if (rows < size())
        m_rows.resize(std::size_t(qMax(0, rows)));
}

void SearchIndexDatabase::RowPage::removeFirst(qsizetype rows)
{
    m_rows.erase(m_rows.begin(), m_rows.begin() + std::clamp<qsizetype>(rows, 0, size()));
}

SearchIndexDatabase::Row SearchIndexDatabase::RowPage::row(qsizetype i) const
{
    return {QString::fromUtf8(path(i)), QString::fromUtf8(name(i)), isDirectory(i)};
}

void SearchIndexDatabase::RowPage::append(QByteArrayView path, QByteArrayView name,
                                          bool isDirectory)
{
    if (!isValidUtf8(path) || !isValidUtf8(name)) {
        appendAsStored(QString::fromUtf8(path).toUtf8(), QString::fromUtf8(name).toUtf8(),
                       isDirectory);
        return;
    }
    appendAsStored(path, name, isDirectory);
}

void SearchIndexDatabase::RowPage::appendAsStored(QByteArrayView path, QByteArrayView name,
                                                  bool isDirectory)
{
    m_rows.push_back({m_text.size(), qint32(path.size()), qint32(path.size()), qint32(name.size()),
                      isDirectory});
    m_text.append(path);
    m_text.append(name);
}

void SearchIndexDatabase::RowPage::appendNamedByPath(QByteArrayView path, qsizetype nameSize,
                                                     bool isDirectory)
{
    m_rows.push_back({m_text.size(), qint32(path.size()), qint32(path.size() - nameSize),
                      qint32(nameSize), isDirectory});
    m_text.append(path);
}

void SearchIndexDatabase::RowPage::makeValidUtf8()
{
    if (isAscii(m_text))
        return;
    const auto valid = [this](qsizetype i) { return isValidUtf8(path(i)) && isValidUtf8(name(i)); };
    qsizetype i = 0;
    while (i < size() && valid(i))
        ++i;
    if (i == size())
        return;
    RowPage repaired;
    repaired.reserve(size());
    for (i = 0; i < size(); ++i)
        repaired.append(path(i), name(i), isDirectory(i));
    *this = std::move(repaired);
}

qint64 SearchIndexDatabase::countEntries()
{
    SQLite::Statement query(*m_db, "SELECT COUNT(*) FROM entries");
    return query.executeStep() ? query.getColumn(0).getInt64() : 0;
}

void SearchIndexDatabase::reset()
{
    SQLite::Transaction transaction(*m_db);
    m_db->exec("DELETE FROM entries");
    m_db->exec("INSERT OR REPLACE INTO meta (key, value) VALUES ('complete', '0')");
    m_db->exec("INSERT OR REPLACE INTO meta (key, value) VALUES ('deferredComplete', '0')");
    m_db->exec("DELETE FROM meta WHERE key IN ('nameExtent', 'entryCount')");
    transaction.commit();
}

void SearchIndexDatabase::setComplete(bool complete)
{
    setMetaFlag("complete", complete);
}

bool SearchIndexDatabase::isComplete()
{
    return metaValue("complete") == QLatin1String("1");
}

void SearchIndexDatabase::markDeferredComplete()
{
    setMetaFlag("deferredComplete", true);
}

bool SearchIndexDatabase::isDeferredComplete()
{
    return metaValue("deferredComplete") == QLatin1String("1");
}

qint64 SearchIndexDatabase::scopeVersion()
{
    const std::optional<QString> value = metaValue("scopeVersion");
    return value ? parseDecimal<qint64>(*value).value_or(0) : 0;
}

void SearchIndexDatabase::storeScopeVersion()
{
    SQLite::Transaction transaction(*m_db);
    SQLite::Statement statement(
        *m_db, "INSERT OR REPLACE INTO meta (key, value) VALUES ('scopeVersion', ?)");
    statement.bind(1, std::to_string(currentScopeVersion));
    statement.exec();
    transaction.commit();
}

void SearchIndexDatabase::saveCheckpoint(const QString &key, quint64 eventId)
{
    SQLite::Transaction transaction(*m_db);
    SQLite::Statement statement(
        *m_db, "INSERT OR REPLACE INTO volume_checkpoints (uuid, eventId) VALUES (?, ?)");
    statement.bind(1, key.toStdString());
    statement.bind(2, std::to_string(eventId));
    statement.exec();
    transaction.commit();
}

QHash<QString, quint64> SearchIndexDatabase::loadCheckpoints()
{
    SQLite::Statement query(*m_db, "SELECT uuid, eventId FROM volume_checkpoints");
    QHash<QString, quint64> checkpoints;
    while (query.executeStep()) {
        if (const auto eventId = parseDecimal<quint64>(columnText(query.getColumn(1))))
            checkpoints.insert(columnText(query.getColumn(0)), *eventId);
    }
    return checkpoints;
}

std::optional<QString> SearchIndexDatabase::loadSplit()
{
    std::optional<QString> path = metaValue("loadSplit");
    if (path && path->isEmpty())
        return std::nullopt;
    return path;
}

void SearchIndexDatabase::storeLoadSplit(const std::optional<QString> &path)
{
    setMetaValue("loadSplit", path.value_or(QString()).toUtf8());
}

std::optional<NameExtent> SearchIndexDatabase::loadNameExtent()
{
    const std::optional<QString> value = metaValue("nameExtent");
    if (!value)
        return std::nullopt;
    const QStringList fields = value->split(QLatin1Char(' '));
    if (fields.size() != 3)
        return std::nullopt;
    std::optional<qint64> figures[3];
    for (int i = 0; i < 3; ++i) {
        figures[i] = parseDecimal<qint64>(fields[i]);
        if (!figures[i] || *figures[i] < 0)
            return std::nullopt;
    }
    return NameExtent {*figures[0], *figures[1], *figures[2]};
}

void SearchIndexDatabase::storeNameExtent(const NameExtent &extent)
{
    setMetaValue("nameExtent",
                 QByteArray::number(extent.names) + ' ' + QByteArray::number(extent.bytes) + ' '
                     + QByteArray::number(extent.foldedBytes));
}

std::optional<qint64> SearchIndexDatabase::loadEntryCount()
{
    const std::optional<QString> value = metaValue("entryCount");
    const std::optional<qint64> entries = value ? parseDecimal<qint64>(*value) : std::nullopt;
    if (!entries || *entries < 0)
        return std::nullopt;
    // A row takes more than 16 bytes of the file: a larger count is damage,
    // and making room for it would cost memory for nothing.
    SQLite::Statement pages(*m_db,
                            "SELECT page_count * page_size FROM pragma_page_count(), "
                            "pragma_page_size()");
    const qint64 fileBytes = pages.executeStep() ? pages.getColumn(0).getInt64() : 0;
    return std::min(*entries, fileBytes / 16);
}

void SearchIndexDatabase::storeEntryCount(qint64 entries)
{
    setMetaValue("entryCount", QByteArray::number(entries));
}

std::optional<QString> SearchIndexDatabase::metaValue(const char *key)
{
    SQLite::Statement query(*m_db, "SELECT value FROM meta WHERE key = ?");
    query.bind(1, key);
    if (!query.executeStep())
        return std::nullopt;
    return columnText(query.getColumn(0));
}

void SearchIndexDatabase::setMetaFlag(const char *key, bool value)
{
    setMetaValue(key, value ? "1" : "0");
}

void SearchIndexDatabase::setMetaValue(const char *key, const QByteArray &value)
{
    SQLite::Transaction transaction(*m_db);
    SQLite::Statement statement(*m_db, "INSERT OR REPLACE INTO meta (key, value) VALUES (?, ?)");
    statement.bind(1, key);
    bindText(statement, 2, value);
    statement.exec();
    transaction.commit();
}
