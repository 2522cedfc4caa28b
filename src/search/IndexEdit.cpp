/*
 * Carries out and filters IndexEdit values, whose change is a variant of ingest, row insertion,
 * applied changes, and root removal or restoring. applyIndexEdit sends each alternative to its
 * SearchIndex method. withoutExcluded removes the items whose paths match the noise rules, and
 * foundAgain turns raw entries into an Apply edit that marks each one as created.
 */
#include "search/IndexEdit.h"

#include "search/SearchIndex.h"

namespace {

// Overloaded merges the lambdas into one visitor for std::visit, and the deduction guide lets it
// be built straight from a braced list of lambdas.
template<typename... Handlers>
struct Overloaded : Handlers... {
    using Handlers::operator()...;
};
template<typename... Handlers>
Overloaded(Handlers...) -> Overloaded<Handlers...>;

template<typename T, typename Path>
void dropExcluded(QList<T> &list, const QList<NoiseExclusionMatcher::Rule> &rules, Path path)
{
    list.removeIf([&](const T &item) { return NoiseExclusionMatcher::matches(path(item), rules); });
}

}  // namespace

void applyIndexEdit(SearchIndex &index, const IndexEdit &edit)
{
    std::visit(Overloaded {
                   [&](const IndexEdit::Ingest &e) { index.ingest(e.entries); },
                   [&](const IndexEdit::InsertRows &e) {
                       for (const SearchIndexDatabase::Row &row : e.rows)
                           index.insert(row.path, row.name, row.isDirectory);
                       // After the rows are inserted, the state becomes building with the index's
                       // new entry count.
                       index.setState(SearchIndex::BuildState::building(index.entryCount()));
                   },
                   [&](const IndexEdit::Apply &e) { index.apply(e.changes); },
                   [&](const IndexEdit::RemoveRoot &e) { index.removeRoot(e.path); },
                   [&](const IndexEdit::RestoreRoot &e) { index.restoreRoot(e.path); },
               },
               edit.change);
}

IndexEdit withoutExcluded(IndexEdit edit, const QList<NoiseExclusionMatcher::Rule> &rules)
{
    std::visit(Overloaded {
                   [&](IndexEdit::Ingest &e) {
                       dropExcluded(e.entries, rules, [](const RawEntry &r) { return r.url; });
                   },
                   [&](IndexEdit::InsertRows &e) {
                       dropExcluded(e.rows, rules,
                                    [](const SearchIndexDatabase::Row &r) { return r.path; });
                   },
                   [&](IndexEdit::Apply &e) {
                       dropExcluded(e.changes, rules, [](const IndexChange &c) { return c.path; });
                   },
                   [](IndexEdit::RemoveRoot &) {},
                   [](IndexEdit::RestoreRoot &) {},
               },
               edit.change);
    // The edit is taken by value, filtered in place and returned, so the caller's copy is
    // untouched.
    return edit;
}

IndexEdit foundAgain(const QList<RawEntry> &entries)
{
    QList<IndexChange> changes;
    changes.reserve(entries.size());
    for (const RawEntry &entry : entries) {
        IndexChange change;
        change.path = entry.url;
        change.isDirectory = entry.isDirectory;
        change.created = true;
        changes.append(std::move(change));
    }
    return {IndexEdit::Apply {std::move(changes)}};
}
