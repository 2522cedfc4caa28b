#pragma once

#include <QString>
#include <QStringList>

// A list of paths for a log line of the file search: "[" then each path in
// double quotes, separated by ", ", then "]". Inside the quotes a double
// quote or backslash is preceded by a backslash and a control character is
// written as \u followed by four hexadecimal digits, so a path can neither end
// its quotes early nor break the line.
QString quotedPathList(const QStringList &paths);
