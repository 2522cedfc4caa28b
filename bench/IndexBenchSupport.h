#pragma once

// Shared by the search index benchmarks: resident memory and an independent
// check of search answers, so a wrong answer never yields a figure.

#include "search/NameFold.h"
#include "search/SearchIndex.h"

#include <malloc.h>
#include <unistd.h>

#include <QFile>

#include <string_view>
#include <vector>

// Resident memory of the process, after handing freed heap pages back, so
// the figure is what the data holds rather than what malloc keeps around.
inline qint64 residentBytes()
{
    malloc_trim(0);
    QFile statm("/proc/self/statm");
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * sysconf(_SC_PAGESIZE) : 0;
}

// The number of live entries whose folded name contains the folded query,
// counted the plain way.
inline qint64 countMatches(const SearchIndex &index, const QString &query)
{
    const QByteArray q = foldName(query).utf8;
    const NamePool &names = index.names();
    std::vector<bool> nameMatches(std::size_t(names.count()));
    for (qint32 id = 0; id < names.count(); ++id) {
        const QByteArrayView folded = names.folded(id);
        nameMatches[std::size_t(id)] = std::string_view(folded.data(), std::size_t(folded.size()))
                                           .find(std::string_view(q.data(), std::size_t(q.size())))
            != std::string_view::npos;
    }
    qint64 count = 0;
    for (qint32 id = 0; id < index.entryCount(); ++id) {
        if (!index.isTombstoned(id) && nameMatches[std::size_t(index.entry(id).nameID)])
            ++count;
    }
    return count;
}

// What is wrong with `hits` as the answer to `query` with `limit`, or "".
inline QString checkHits(const SearchIndex &index, const QString &query, int limit,
                         const QList<SearchHit> &hits)
{
    const qint64 expected = std::min<qint64>(limit, countMatches(index, query));
    if (hits.size() != expected)
        return QString("%1 hits, expected %2").arg(hits.size()).arg(expected);
    const QByteArray q = foldName(query).utf8;
    for (const SearchHit &hit : hits) {
        if (!foldName(hit.name).utf8.contains(q) || !hit.url.endsWith(hit.name))
            return "a hit that does not match: " + hit.url;
    }
    return {};
}
