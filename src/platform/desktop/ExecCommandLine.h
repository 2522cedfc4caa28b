#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The program and arguments that a desktop entry's Exec value (its string
// escapes already resolved) asks for to open one file, read by the
// desktop-entry rules: blanks separate arguments; a double-quoted part keeps
// its blanks, and in it a backslash makes the next ", `, $ or \ literal;
// outside quotes a backslash makes any next character literal.
//
// Field codes are expanded outside quotes only: %f and %F become the file's
// path, %u and %U its file URL, %% a "%"; %i, %c, %k and the deprecated codes
// vanish, and an argument made of nothing else is dropped. When no %f, %F,
// %u or %U occurs, the path is appended as an argument of its own. The file's
// name thus always travels as one argument, never as part of a command
// line for a shell.
//
// None when the value is empty, a quote is not closed, or nothing is left
// to start.
std::optional<QStringList> execArguments(const QString &exec, const QString &path);
