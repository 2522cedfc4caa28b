#pragma once

#include <QString>

// Paths at the program's interfaces are absolute, standardized texts: no "."
// or ".." components, no doubled "/", no trailing "/" except for the root.

// Standardizes an absolute path (a relative one is cleaned but stays relative).
QString standardizedPath(const QString &path);

// How two path texts are compared. Linux file names are byte strings, so a
// path handed to the file system, or naming an item of the search index, is
// compared exactly: a composed and a decomposed spelling are two files there.
// Stored keys (tags, folder settings, visit history, bookmarks, the paths a
// navigator remembers) are compared canonically (NFC), so that both spellings
// find one key.
enum class PathComparison { exact, canonical };

// The one "lies under" rule: `path` equals `folder` or lies inside it at a
// "/" boundary, so "/a/b" and "/a/b/c" lie under "/a/b" while "/a/bc" does
// not. Everything absolute lies under "/". Trailing "/"s on either side are
// ignored ("/a/b/" is "/a/b"); an empty text is no path, so nothing lies
// under it and it lies under nothing.
bool isPathUnder(const QString &path, const QString &folder, PathComparison comparison);

// The last path component ("" for "/").
QString lastPathComponent(const QString &path);

// `folder` joined with one more component.
QString appendingPathComponent(const QString &folder, const QString &name);

// The path a stored folder URL names, as a URL reports it: without a
// trailing "/" ("/a/b/" -> "/a/b"; "/" stays "/").
QString urlPath(const QString &url);

// The last component of that path, as a URL reports it: "b" for "/a/b/",
// and "/" for the root.
QString urlLastPathComponent(const QString &url);
