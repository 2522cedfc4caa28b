/*
 * Applies, filters and translates IndexEdit values, whose change is a variant over ingesting raw
 * entries, inserting stored rows, applying changes, and removing or restoring a root.
 * applyIndexEdit() hands each alternative to the matching SearchIndex call. withoutExcluded()
 * first drops every item whose path a noise-exclusion rule matches. databaseSteps() turns an edit
 * into the upserts and subtree deletions the database needs. foundAgain() and takeUnreadable()
 * prepare batches of raw entries.
 */
#include "search/index/IndexEdit.h"

#include "model/files/Paths.h"
#include "search/index/SearchIndex.h"

namespace {

// Lets std::visit take one lambda per alternative; std::visit requires every alternative to be
// handled, so leaving one out fails to compile.
template<typename... Handlers>
struct Overloaded : Handlers... {
    using Handlers::operator()...;
};
template<typename... Handlers>
Overloaded(Handlers...) -> Overloaded<Handlers...>;

// Builds the matcher once per list, then keeps only the items whose path, as `path` extracts it,
// no rule matches.
template<typename T, typename Path>
void dropExcluded(QList<T> &list, const QList<NoiseExclusionMatcher::Rule> &rules, Path path)
{
    const NoiseExclusionMatcher::Matcher excluded(rules);
    list.removeIf([&](const T &item) { return excluded.matches(path(item)); });
}

}  // namespace

void applyIndexEdit(SearchIndex &index, const IndexEdit &edit)
{
    std::visit(Overloaded {
                   [&](const IndexEdit::Ingest &e) { index.ingest(e.entries); },
                   [&](const IndexEdit::InsertRows &e) {
                       // The plan is passed only when the edit carries one, and null otherwise.
                       index.insertRows(e.rows, e.plan ? &*e.plan : nullptr);
                       // After each inserted page, the state reports building with the entry count
                       // reached so far.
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
                       const NoiseExclusionMatcher::Matcher excluded(rules);
                       SearchIndexDatabase::RowPage kept;
                       for (qsizetype i = 0; i < e.rows.size(); ++i) {
                           // Rows hold their paths as UTF-8 bytes, so each path is decoded before
                           // it is matched against the rules.
                           if (!excluded.matches(QString::fromUtf8(e.rows.path(i))))
                               kept.append(e.rows.path(i), e.rows.name(i), e.rows.isDirectory(i));
                       }
                       e.rows = std::move(kept);
                       // The plan was made for the rows as they were read, so it is dropped even
                       // when no row was removed.
                       e.plan.reset();
                   },
                   [&](IndexEdit::Apply &e) {
                       dropExcluded(e.changes, rules, [](const IndexChange &c) { return c.path; });
                   },
                   [](IndexEdit::RemoveRoot &) {},
                   [](IndexEdit::RestoreRoot &) {},
               },
               edit.change);
    return edit;
}

IndexEdit foundAgain(const QList<RawEntry> &entries)
{
    QList<IndexChange> changes;
    changes.reserve(entries.size());
    for (const RawEntry &entry : entries) {
        // Each entry becomes a created change, so applying it adds the path as found again,
        // keeping its directory flag.
        IndexChange change;
        change.path = entry.url;
        change.isDirectory = entry.isDirectory;
        change.created = true;
        changes.append(std::move(change));
    }
    return {IndexEdit::Apply {std::move(changes)}};
}

QStringList takeUnreadable(QList<RawEntry> &batch)
{
    QStringList paths;
    // Removes the unreadable entries from the batch in one pass and collects their standardized
    // paths as it goes.
    batch.removeIf([&](const RawEntry &entry) {
        if (entry.unreadable)
            paths.append(standardizedPath(entry.url));
        return entry.unreadable;
    });
    return paths;
}

QList<SearchIndexDatabase::ChangeStep> databaseSteps(const IndexEdit &edit)
{
    using Step = SearchIndexDatabase::ChangeStep;
    QList<Step> steps;
    if (const auto *apply = std::get_if<IndexEdit::Apply>(&edit.change)) {
        for (const IndexChange &change : apply->changes) {
            // Only creations and removals reach the database. A change with neither flag set is
            // skipped, and one with both flags set counts as an upsert.
            if (!change.created && !change.removed)
                continue;
            const QString path = standardizedPath(change.path);
            steps.append({change.created ? Step::Kind::upsert : Step::Kind::deleteSubtree,
                          {path, lastPathComponent(path), change.isDirectory}});
        }
    } else if (const auto *removal = std::get_if<IndexEdit::RemoveRoot>(&edit.change)) {
        // A removed root deletes its whole subtree, given as a directory with an empty name.
        steps.append({Step::Kind::deleteSubtree, {removal->path, {}, true}});
    }
    return steps;
}
