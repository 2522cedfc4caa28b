#pragma once

#include <QString>

// Paths at the program's interfaces are absolute, standardized texts: no "."
// or ".." components, no doubled "/", no trailing "/" except for the root.

// Standardizes an absolute path (a relative one is cleaned but stays relative).
QString standardizedPath(const QString &path);

// Whether `path` lies under `folder`: equal to it, or inside it at a "/"
// boundary, so "/a/b" and "/a/b/c" lie under "/a/b" while "/a/bc" does not.
// Compared canonically (NFC). Everything absolute lies under "/".
bool isPathUnder(const QString &path, const QString &folder);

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
