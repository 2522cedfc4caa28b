/*
 * Prepares folders from their URLs and ranks them by the better fuzzy match of name and full path.
 * Preparation takes each URL's path and last component and gives every name a dense rank among the
 * list's names in NFC order. Ranking walks the folders in the order of equal scores and keeps
 * those whose name or path still matches. It then takes each survivor's better score and sorts
 * stably by score, so ties keep that order. Positions are found again only for the hits that need
 * them. startFolders, advanceFolders, hitsOf and sortByScore are also the steps a caller repeats
 * keystroke by keystroke, keeping the walk progress between queries.
 */
#include "model/keys/FolderCandidate.h"

#include "model/basics/Text.h"
#include "model/files/Paths.h"

#include <algorithm>
#include <numeric>

namespace FuzzyMatcher {

namespace {

// The folders of `urls` in list order or in the order of equal scores.
std::vector<FolderCandidate> preparedFolders(const QList<QString> &urls, bool byTies)
{
    std::vector<QString> names;
    std::vector<QString> paths;
    std::vector<QString> sortKeys;
    names.reserve(urls.size());
    paths.reserve(urls.size());
    sortKeys.reserve(urls.size());
    for (const QString &url : urls) {
        QString path = urlPath(url);
        // The root's last component is "", so "/" is kept as its own name.
        QString name = path == QLatin1String("/") ? path : lastPathComponent(path);
        // Comparing NFC keys gives canonically equal spellings one name order.
        sortKeys.push_back(nfc(name));
        names.push_back(std::move(name));
        paths.push_back(std::move(path));
    }
    // Names are compared once here instead of on every tie of every query.
    std::vector<qsizetype> byName(urls.size());
    std::iota(byName.begin(), byName.end(), 0);
    // Stable, so equal names keep list order; this is the same order tieOrder gives: name order,
    // then index.
    std::stable_sort(byName.begin(), byName.end(), [&](qsizetype a, qsizetype b) {
        return compareScalarValues(sortKeys[a], sortKeys[b]) < 0;
    });
    std::vector<qsizetype> nameOrders(urls.size());
    qsizetype order = 0;
    // A dense rank: equal keys share an order and each new key adds one. With names "b", "a", "b",
    // byName is [1, 0, 2] and nameOrders becomes [1, 0, 1].
    for (size_t i = 0; i < byName.size(); ++i) {
        if (i > 0 && compareScalarValues(sortKeys[byName[i - 1]], sortKeys[byName[i]]) != 0)
            ++order;
        nameOrders[byName[i]] = order;
    }
    std::vector<FolderCandidate> folders;
    folders.reserve(urls.size());
    for (qsizetype n = 0; n < urls.size(); ++n) {
        // With byTies the vector is laid out in tie order, but each folder's index stays its list
        // place, so a caller must map an index back to a place.
        const qsizetype i = byTies ? byName[n] : n;
        folders.push_back({i, PreparedText(names[i]), PreparedText(paths[i]), nameOrders[i]});
    }
    return folders;
}

}  // namespace

std::vector<FolderCandidate> prepareFolders(const QList<QString> &urls)
{
    return preparedFolders(urls, false);
}

std::vector<FolderCandidate> prepareFoldersByTies(const QList<QString> &urls)
{
    return preparedFolders(urls, true);
}

namespace {

// The places in `folders` (all of them, or those of `within`) in the order
// of equal scores: by name order, then by index.
std::vector<qsizetype> tieOrder(const std::vector<FolderCandidate> &folders,
                                const std::vector<qsizetype> *within)
{
    std::vector<qsizetype> order;
    if (within) {
        order = *within;
    } else {
        order.resize(folders.size());
        std::iota(order.begin(), order.end(), 0);
    }
    // Index is unique, so the order is total and a plain sort gives one result.
    std::sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        if (folders[a].nameOrder != folders[b].nameOrder)
            return folders[a].nameOrder < folders[b].nameOrder;
        return folders[a].index < folders[b].index;
    });
    return order;
}

}  // namespace

std::vector<FolderProgress> startFolders(const std::vector<qsizetype> &candidates)
{
    std::vector<FolderProgress> progress;
    progress.reserve(candidates.size());
    // Each folder starts with an empty walk: nothing found, nothing failed.
    for (const qsizetype i : candidates)
        progress.push_back({i, {}, {}});
    return progress;
}

namespace {

void advancePrepared(const std::vector<FolderCandidate> &folders,
                     std::vector<FolderProgress> &progress, const PreparedQuery &query)
{
    const auto advance = [&](const PreparedText &text, WalkProgress &walk) {
        // A failed walk stays failed; a live one resumes from its saved progress instead of
        // starting over.
        if (!walk.failed)
            walk = TextWalk::walk(text, query, nullptr, walk);
    };
    size_t kept = 0;
    for (FolderProgress &folder : progress) {
        advance(folders[folder.at].name, folder.name);
        advance(folders[folder.at].path, folder.path);
        // A folder stays while either text still matches; kept folders are compacted forward in
        // their order and the rest are cut off.
        if (!folder.name.failed || !folder.path.failed)
            progress[kept++] = folder;
    }
    progress.resize(kept);
}

QList<qint64> preparedPositions(const FolderCandidate &folder, const FolderHit &hit,
                                const PreparedQuery &query)
{
    Positions positions;
    // Walks the winning text again from its start, this time recording where each query character
    // landed.
    TextWalk::walk(hit.pathWins ? folder.path : folder.name, query, &positions);
    return QList<qint64>(positions.cbegin(), positions.cend());
}

}  // namespace

void advanceFolders(const std::vector<FolderCandidate> &folders,
                    std::vector<FolderProgress> &progress, const QString &query)
{
    // The query is prepared in full, but each walk only goes on past the characters it already
    // found.
    advancePrepared(folders, progress, PreparedQuery(query));
}

std::vector<FolderHit> hitsOf(const std::vector<FolderCandidate> &folders,
                              const std::vector<FolderProgress> &progress)
{
    std::vector<FolderHit> hits;
    hits.reserve(progress.size());
    for (const FolderProgress &folder : progress) {
        const std::optional<qint64> nameScore = resultOf(folder.name);
        const std::optional<qint64> pathScore = resultOf(folder.path);
        // On a tie the name wins.
        const bool pathWins = pathScore && (!nameScore || *pathScore > *nameScore);
        hits.push_back({folders[folder.at].index, pathWins ? *pathScore : *nameScore, pathWins});
    }
    return hits;
}

void sortByScore(std::vector<FolderHit> &hits)
{
    // Zero or one hit is already sorted.
    if (hits.size() < 2)
        return;
    const auto [lowest, highest] = std::minmax_element(
        hits.cbegin(), hits.cend(),
        [](const FolderHit &a, const FolderHit &b) { return a.score < b.score; });
    const qint64 top = highest->score;
    // With scores 40, 37 and 40, top is 40 and range is 4.
    const qint64 range = top - lowest->score + 1;
    // Scores grow by at most 14 a character; a wider range is no query a
    // person typed, and is sorted the ordinary way.
    if (range > qint64(hits.size()) * 16 + 4096) {
        std::stable_sort(hits.begin(), hits.end(),
                         [](const FolderHit &a, const FolderHit &b) { return a.score > b.score; });
        return;
    }
    // Where each score's run starts, best score first.
    std::vector<size_t> starts(size_t(range) + 1, 0);
    for (const FolderHit &hit : hits)
        ++starts[size_t(top - hit.score) + 1];
    std::partial_sum(starts.begin(), starts.end(), starts.begin());
    std::vector<FolderHit> sorted(hits.size());
    for (const FolderHit &hit : hits)
        sorted[starts[size_t(top - hit.score)]++] = hit;
    hits.swap(sorted);
}

QList<qint64> positions(const FolderCandidate &folder, const FolderHit &hit, const QString &query)
{
    // Matches rankFolders, where the empty query gives every folder empty positions.
    if (query.isEmpty())
        return {};
    return preparedPositions(folder, hit, PreparedQuery(query));
}

std::vector<FolderRank> rankFolders(const std::vector<FolderCandidate> &folders,
                                    const QString &query, const std::vector<qsizetype> *within)
{
    std::vector<FolderRank> ranked;
    // The empty query keeps every folder with score 0, in order.
    if (query.isEmpty()) {
        // With within, its indices are listed in its own order.
        const qsizetype count = within ? qsizetype(within->size()) : qsizetype(folders.size());
        ranked.reserve(count);
        for (qsizetype i = 0; i < count; ++i)
            ranked.push_back({within ? (*within)[i] : i, 0, {}});
        return ranked;
    }
    const PreparedQuery prepared(query);
    // Walking in tie order lets the stable score sort yield score, then name order, then index.
    std::vector<FolderProgress> progress = startFolders(tieOrder(folders, within));
    advancePrepared(folders, progress, prepared);
    std::vector<FolderHit> hits = hitsOf(folders, progress);
    sortByScore(hits);
    ranked.reserve(hits.size());
    for (const FolderHit &hit : hits)
        ranked.push_back(
            {hit.index, hit.score, preparedPositions(folders[hit.index], hit, prepared)});
    return ranked;
}

}  // namespace FuzzyMatcher
