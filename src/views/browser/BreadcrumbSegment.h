#pragma once

#include <QList>
#include <QString>

// One breadcrumb of the address bar: the text it shows and the folder it
// stands for. Identified by its path.
struct BreadcrumbSegment {
    QString label;
    QString url;  // absolute, cleaned path

    friend bool operator==(const BreadcrumbSegment &, const BreadcrumbSegment &) = default;
};

// The breadcrumbs of `folder`, root first: "/" for the root, then one per
// component of the cleaned path ("." and ".." resolved, no trailing slash).
// "/a/b" gives "/" (/), "a" (/a), "b" (/a/b); an empty path gives none.
QList<BreadcrumbSegment> breadcrumbSegments(const QString &folder);
