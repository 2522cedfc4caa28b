#pragma once

#include "model/search/RawEntry.h"
#include "search/database/NameExtent.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>

#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

namespace SQLite {
class Database;
class Statement;
}  // namespace SQLite

// The persistent copy of the search index: one SQLite file with a row per
// indexed item (`entries`), three flags (`meta`) and the file-system event
// checkpoint (`volume_checkpoints`), so that a later launch loads the rows
// instead of crawling the disks again.
//
// One connection, used from one thread at a time: the store runs it on its
// own serial executor. Every operation throws std::exception (SQLite::Exception
// for a failing statement); the callers drop such errors and go on from memory,
// and nothing here logs. Each write runs inside one transaction, so it is
// applied whole or not at all. Outside text only ever reaches SQL as bound
// parameters.
class SearchIndexDatabase {
public:
    // The version of the index scope that the stored rows were gathered
    // under; rows of another version are discarded at start-up.
    static constexpr qint64 currentScopeVersion = 2;

    // The checkpoint key that event tracking writes and reads.
    static QString primaryCheckpointKey() { return QStringLiteral("primary"); }

    // One database step of a batch of file-system changes.
    struct ChangeStep {
        enum class Kind { upsert, deleteSubtree };
        Kind kind = Kind::upsert;
        RawEntry entry;  // for deleteSubtree only its path counts

        friend bool operator==(const ChangeStep &, const ChangeStep &) = default;
    };

    // One stored row.
    struct Row {
        QString path;
        QString name;
        bool isDirectory = false;

        friend bool operator==(const Row &, const Row &) = default;
    };

    // Rows as the file holds them: the UTF-8 texts of a page back to back.
    // A warm load reads every row, and two strings for each would cost more
    // than reading them; the index takes its paths and names as UTF-8 anyway.
    class RowPage {
    public:
        RowPage() = default;
        RowPage(std::initializer_list<Row> rows);

        qsizetype size() const { return qsizetype(m_rows.size()); }
        bool isEmpty() const { return m_rows.empty(); }
        QByteArrayView path(qsizetype i) const
        {
            const Span &row = m_rows[std::size_t(i)];
            return {m_text.constData() + row.begin, row.pathSize};
        }
        QByteArrayView name(qsizetype i) const
        {
            const Span &row = m_rows[std::size_t(i)];
            return {m_text.constData() + row.begin + row.nameBegin, row.nameSize};
        }
        bool isDirectory(qsizetype i) const { return m_rows[std::size_t(i)].isDirectory; }
        Row row(qsizetype i) const;

        void reserve(qsizetype rows);
        // Keeps the first `rows` rows, or drops them.
        void truncate(qsizetype rows);
        void removeFirst(qsizetype rows);
        // Texts that are not valid UTF-8 (only a damaged or foreign file has
        // them) are kept as decoding them gives them back.
        void append(QByteArrayView path, QByteArrayView name, bool isDirectory);

    private:
        friend class SearchIndexDatabase;

        // Reading a page appends the rows as they are, then checks the
        // page's text once: far cheaper than a check per row.
        void appendAsStored(QByteArrayView path, QByteArrayView name, bool isDirectory);
        // A row whose name is the end of its path, kept once.
        void appendNamedByPath(QByteArrayView path, qsizetype nameSize, bool isDirectory);
        void makeValidUtf8();

        struct Span {
            qsizetype begin;  // of the path
            qint32 pathSize;
            qint32 nameBegin;  // from `begin`: after the path, or its end
            qint32 nameSize;
            bool isDirectory;
        };
        QByteArray m_text;
        std::vector<Span> m_rows;
    };

    // Opens the database at `path`, creating its folder chain and the file as
    // needed, sets the write-ahead log and applies the schema migration once
    // per file. Throws when the folder cannot be made, the file is not a
    // database or the schema cannot be created.
    explicit SearchIndexDatabase(const QString &path);
    ~SearchIndexDatabase();
    SearchIndexDatabase(const SearchIndexDatabase &) = delete;
    SearchIndexDatabase &operator=(const SearchIndexDatabase &) = delete;

    // The file's name, "search-index.sqlite", in the cache folder (DataFolders).
    static QString defaultPath();
    static QString fileName() { return QStringLiteral("search-index.sqlite"); }

    // Writes one row per entry (its standardized path, name and folder flag),
    // replacing the row of a path already stored. One transaction. A name
    // that is the last component of the path is stored as empty text, and
    // reading gives it back from the path.
    void upsertEntries(const QList<RawEntry> &batch);

    // Deletes the row of `path` and every row beneath it ("path/..."), and no
    // other: not a sibling whose name merely begins with the same text, nor a
    // folder whose name differs only in letter case.
    void deleteSubtree(const QString &path);

    // Up to `limit` rows in ascending byte order of path, starting after
    // `after` when given. Reading page after page, each starting after the
    // previous page's last path, visits the whole table.
    // Makes the steps in order, in one transaction: a step that fails is
    // undone alone, and the others are kept. Returns the number of steps
    // that failed. Throws when the transaction itself cannot begin or be
    // committed, or a failure ended it (a full disk, an I/O error): none of
    // the steps is kept then.
    int applyChangeSteps(const QList<ChangeStep> &steps);

    QList<Row> loadPage(const std::optional<QString> &after, int limit);
    // The same page as the file holds it.
    RowPage loadRows(const std::optional<QString> &after, int limit);
    // The last `limit` rows whose paths come before `before` (of the whole
    // table without it), in ascending order: the same pages read from the
    // other end.
    RowPage loadRowsBefore(const std::optional<QString> &before, int limit);

    // Another connection to the same file, for reading beside this one (a
    // warm start reads the table from both ends at once). Throws when the
    // file cannot be opened again, as an in-memory database cannot.
    std::unique_ptr<SearchIndexDatabase> openAnother() const;

    qint64 countEntries();

    // Deletes every row, clears both completion flags and forgets the name
    // extent and the entry count; the scope version and the checkpoints stay.
    void reset();

    void setComplete(bool complete);
    // True only when the flag is stored as "1".
    bool isComplete();
    void markDeferredComplete();
    bool isDeferredComplete();

    // 0 when no version is stored or it does not parse as a decimal integer.
    qint64 scopeVersion();
    void storeScopeVersion();

    // The middle path of the rows, where the last warm load split its
    // reading (see WarmLoadRounds); none when not known.
    std::optional<QString> loadSplit();
    void storeLoadSplit(const std::optional<QString> &path);

    // The room the names of the stored rows took when they were last in
    // memory; none when not known (a file of an older version, a reset
    // since, or a value that does not parse).
    std::optional<NameExtent> loadNameExtent();
    void storeNameExtent(const NameExtent &extent);
    // The entry count of the index those rows last made: a hint for a warm
    // start that spares counting the rows (changes since are not in it),
    // at most a row per 16 bytes of the file; none when not known, as for
    // the name extent.
    std::optional<qint64> loadEntryCount();
    void storeEntryCount(qint64 entries);

    void saveCheckpoint(const QString &key, quint64 eventId);
    // Rows whose event id does not parse as an unsigned decimal are left out.
    QHash<QString, quint64> loadCheckpoints();

private:
    // The statements of upsertEntries and deleteSubtree, inside a
    // transaction the caller holds.
    void upsertRow(const RawEntry &entry);
    void deleteRows(const QString &path);
    // A page of rows from the first statement, or from the second with a
    // bound.
    RowPage readRows(SQLite::Statement &first, SQLite::Statement &next,
                     const std::optional<QString> &bound, int limit);
    std::optional<QString> metaValue(const char *key);
    void setMetaFlag(const char *key, bool value);
    void setMetaValue(const char *key, const QByteArray &value);

    std::unique_ptr<SQLite::Database> m_db;
    // Prepared once: the crawl writes thousands of batches through them.
    std::unique_ptr<SQLite::Statement> m_upsert;
    std::unique_ptr<SQLite::Statement> m_deleteSubtree;
    std::unique_ptr<SQLite::Statement> m_firstPage;
    std::unique_ptr<SQLite::Statement> m_nextPage;
    std::unique_ptr<SQLite::Statement> m_lastPage;
    std::unique_ptr<SQLite::Statement> m_previousPage;
};
