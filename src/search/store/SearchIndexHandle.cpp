/*
 * Keeps the journals and passes every index edit and database write to the index's worker and the
 * database's worker. A journal adds its shared edit list to the handle, and change() appends each
 * edit to every list whose Notes accept it before sending the edit to the index's worker.
 * handOverChanges and makeChangesAgain create all their tasks before awaiting any of them, so the
 * workers get the steps in call order. Database writes go through writeWith, which does nothing
 * without a database and drops any failure.
 */
#include "search/store/SearchIndexHandle.h"

#include <utility>
#include <variant>
#include <vector>

SearchIndexHandle::Journal::Journal(SearchIndexHandle &handle, Notes notes)
    : m_handle(handle)
    , m_edits(std::make_shared<QList<IndexEdit>>())
    , m_notes(notes)
{
    // The handle and the journal share this list, so edits that change() appends show up in
    // take().
    m_handle.m_journals.append({m_edits, m_notes});
}

QList<IndexEdit> SearchIndexHandle::Journal::take()
{
    // Leaves an empty list behind, so the next take() returns only the edits made after this one.
    return std::exchange(*m_edits, {});
}

void SearchIndexHandle::Journal::close()
{
    // The destructor calls close() again; after an explicit close that call does nothing.
    if (!std::exchange(m_open, false))
        return;
    // Journals are told apart by their list pointer, which is unique to each one.
    m_handle.m_journals.removeIf([this](const auto &journal) { return journal.first == m_edits; });
}

SearchIndexHandle::SearchIndexHandle(std::unique_ptr<SearchIndex> index,
                                     std::unique_ptr<SearchIndexDatabase> database)
    : m_index(std::make_shared<IndexActor>(std::move(index)))
    , m_database(database ? std::make_shared<DatabaseActor>(std::move(database)) : nullptr)
{ }

QCoro::Task<> SearchIndexHandle::change(IndexEdit edit)
{
    // Ingest and InsertRows carry crawled entries or rows read back from the database; a
    // changesOnly journal skips them.
    const bool isChange = !std::holds_alternative<IndexEdit::Ingest>(edit.change)
        && !std::holds_alternative<IndexEdit::InsertRows>(edit.change);
    for (const auto &[edits, notes] : std::as_const(m_journals)) {
        // An edit is noted before it is sent to the worker, so each journal keeps the order the
        // worker applies them in.
        if (notes == Notes::everyEdit || isChange)
            edits->append(edit);
    }
    auto apply
        = m_index->run([edit = std::move(edit)](SearchIndex &i) { applyIndexEdit(i, edit); });
    co_await std::move(apply);
}

SearchIndexHandle::Handover SearchIndexHandle::handOverChanges(QList<IndexChange> changes)
{
    // Each task runs up to its first wait here, handing its step over. The
    // two share the list of changes, which neither changes.
    IndexEdit edit {IndexEdit::Apply {std::move(changes)}};
    QCoro::Task<> index = change(edit);
    // The rows' steps are made on the database's worker, not on this
    // thread, and in one transaction: a step that fails loses nothing of
    // the others.
    QCoro::Task<> rows = writeWith(m_database, [edit = std::move(edit)](SearchIndexDatabase &db) {
        db.applyChangeSteps(databaseSteps(edit));
    });
    return {std::move(index), std::move(rows)};
}

QCoro::Task<> SearchIndexHandle::makeChangesAgain(QList<IndexEdit> edits)
{
    // The database steps of all the edits are gathered into one write, queued after every index
    // edit.
    std::vector<QCoro::Task<>> steps;
    QList<SearchIndexDatabase::ChangeStep> rows;
    for (IndexEdit &edit : edits) {
        rows += databaseSteps(edit);
        steps.push_back(change(std::move(edit)));
    }
    // With no database steps, the database is not called at all.
    if (!rows.isEmpty())
        steps.push_back(write(&SearchIndexDatabase::applyChangeSteps, std::move(rows)));
    for (QCoro::Task<> &step : steps)
        co_await std::move(step);
}

QCoro::Task<> SearchIndexHandle::setState(BuildState state)
{
    auto set = m_index->run([state](SearchIndex &i) { i.setState(state); });
    co_await std::move(set);
}

QCoro::Task<SearchIndexHandle::BuildState> SearchIndexHandle::state()
{
    auto read = m_index->run([](SearchIndex &i) { return i.state(); });
    co_return co_await std::move(read);
}

QCoro::Task<> SearchIndexHandle::writeEntries(QList<RawEntry> batch)
{
    if (!batch.isEmpty())
        co_await write(&SearchIndexDatabase::upsertEntries, std::move(batch));
}
