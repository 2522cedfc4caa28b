#pragma once

#include <QList>
#include <QString>

#include <optional>

// One result of a name search; identified by its path.
struct SearchHit {
    QString url;  // absolute path of the found item, exactly as on disk
    QString name;  // its name as shown
    bool isDirectory = false;

    const QString &id() const { return url; }
    friend bool operator==(const SearchHit &, const SearchHit &) = default;
};

// The row the search view keeps highlighted after a new list of hits: the
// selected path while it is still among the hits, else the first hit; none
// without hits.
std::optional<QString> resolveSearchSelection(const std::optional<QString> &selected,
                                              const QList<SearchHit> &hits);
