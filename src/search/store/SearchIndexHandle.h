#pragma once

#include "model/search/IndexChange.h"
#include "model/search/RawEntry.h"
#include "search/database/SearchIndexDatabase.h"
#include "search/index/IndexEdit.h"
#include "search/index/SearchIndex.h"
#include "search/store/SerialActor.h"

#include <QCoroTask>
#include <QList>

#include <memory>
#include <optional>

// The index in use and its database, each on a worker of its own, with the
// journals through which a crawl or a rebuild running beside other changes
// makes those changes again. The file search store and its flows share it
// (through their context), so a flow that resumes after the store is gone
// still finds it; whoever awaits one of its steps keeps it alive meanwhile.
//
// Database failures are never shown, logged or fatal: without a database or
// on failure, a read gives none and a write does nothing, and the index in
// memory goes on. GUI thread.
class SearchIndexHandle {
public:
    using BuildState = SearchIndex::BuildState;
    using IndexActor = SerialActor<SearchIndex>;
    using DatabaseActor = SerialActor<SearchIndexDatabase>;

    // What a journal notes of the edits made through change().
    enum class Notes {
        // Every edit: what a rebuild makes again on its new index.
        everyEdit,
        // File-system changes and volumes that come or go, not crawled
        // entries or rows read back: what a crawl beside event tracking
        // makes again once it has handed over what it listed before them.
        changesOnly,
    };

    // Notes the edits made through change() from its opening until close()
    // or its end, whichever comes first.
    class Journal {
    public:
        ~Journal() { close(); }
        Journal(const Journal &) = delete;
        Journal &operator=(const Journal &) = delete;

        // The edits noted so far, which the journal then forgets.
        QList<IndexEdit> take();
        bool isEmpty() const { return m_edits->isEmpty(); }
        void close();

    private:
        friend class SearchIndexHandle;
        Journal(SearchIndexHandle &handle, Notes notes);

        SearchIndexHandle &m_handle;
        std::shared_ptr<QList<IndexEdit>> m_edits;
        Notes m_notes;
        bool m_open = true;
    };

    // `database` may be null (the file could not be opened).
    SearchIndexHandle(std::unique_ptr<SearchIndex> index,
                      std::unique_ptr<SearchIndexDatabase> database);

    // The index in use; a rebuild replaces it.
    const std::shared_ptr<IndexActor> &index() const { return m_index; }
    // Makes `fresh` the index in use.
    void replaceIndex(std::shared_ptr<IndexActor> fresh) { m_index = std::move(fresh); }
    // None without a database.
    const std::shared_ptr<DatabaseActor> &database() const { return m_database; }

    Journal openJournal(Notes notes) { return Journal(*this, notes); }

    // Makes `edit` on the index in use. Every change of the index's contents
    // goes through here, so that the open journals note it.
    QCoro::Task<> change(IndexEdit edit);
    // File-system changes handed to the index and to the database's rows at
    // once, each worker making them in its turn: the two steps to await.
    struct Handover {
        QCoro::Task<> index;
        QCoro::Task<> rows;
    };
    Handover handOverChanges(QList<IndexChange> changes);
    // Makes `edits` again on the index in use and in the database, after a
    // crawl that may have written over them. Every step is handed over
    // before the first wait, so a change made meanwhile comes after them.
    QCoro::Task<> makeChangesAgain(QList<IndexEdit> edits);
    QCoro::Task<> setState(BuildState state);
    QCoro::Task<BuildState> state();
    // Writes crawled entries to the database (nothing for an empty batch).
    QCoro::Task<> writeEntries(QList<RawEntry> batch);

    // One call of the database on its worker.
    template<typename Result, typename... Parameters, typename... Arguments>
    QCoro::Task<std::optional<Result>> read(Result (SearchIndexDatabase::*call)(Parameters...),
                                            Arguments... arguments)
    {
        return readFrom(m_database, call, std::move(arguments)...);
    }
    template<typename Result, typename... Parameters, typename... Arguments>
    static QCoro::Task<std::optional<Result>>
    readFrom(std::shared_ptr<DatabaseActor> database,
             Result (SearchIndexDatabase::*call)(Parameters...), Arguments... arguments);
    template<typename Result, typename... Parameters, typename... Arguments>
    QCoro::Task<> write(Result (SearchIndexDatabase::*call)(Parameters...), Arguments... arguments)
    {
        return writeTo(m_database, call, std::move(arguments)...);
    }

private:
    template<typename Result, typename... Parameters, typename... Arguments>
    static QCoro::Task<> writeTo(std::shared_ptr<DatabaseActor> database,
                                 Result (SearchIndexDatabase::*call)(Parameters...),
                                 Arguments... arguments)
    {
        return writeWith(std::move(database),
                         [call, ... arguments = std::move(arguments)](SearchIndexDatabase &db) {
                             (db.*call)(arguments...);
                         });
    }
    // Runs `work` on the database's worker; a failure is dropped.
    template<typename Work>
    static QCoro::Task<> writeWith(std::shared_ptr<DatabaseActor> database, Work work);

    std::shared_ptr<IndexActor> m_index;
    std::shared_ptr<DatabaseActor> m_database;  // null without a database
    // The open journals, each with what it notes.
    QList<std::pair<std::shared_ptr<QList<IndexEdit>>, Notes>> m_journals;
};

template<typename Result, typename... Parameters, typename... Arguments>
QCoro::Task<std::optional<Result>>
SearchIndexHandle::readFrom(std::shared_ptr<DatabaseActor> database,
                            Result (SearchIndexDatabase::*call)(Parameters...),
                            Arguments... arguments)
{
    if (!database)
        co_return std::nullopt;
    auto job = database->run([call, ... arguments = std::move(arguments)](SearchIndexDatabase &db) {
        return (db.*call)(arguments...);
    });
    try {
        co_return co_await std::move(job);
    } catch (const std::exception &) {
        co_return std::nullopt;  // A failed read counts as its fallback.
    }
}

template<typename Work>
QCoro::Task<> SearchIndexHandle::writeWith(std::shared_ptr<DatabaseActor> database, Work work)
{
    if (!database)
        co_return;
    auto job = database->run(std::move(work));
    try {
        co_await std::move(job);
    } catch (const std::exception &) {
        // Dropped: the index in memory goes on without this write.
    }
}
