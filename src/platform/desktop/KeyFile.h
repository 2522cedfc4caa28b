#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

// One [group] of a freedesktop key file (.desktop files, mimeapps.list,
// mimeinfo.cache): its entries in file order, values as written (escapes
// still in place).
struct KeyFileGroup {
    QString name;
    QList<std::pair<QString, QString>> entries;

    // The value of the first entry named exactly `key` (a localised
    // "Name[ja]" is another key); none when absent.
    std::optional<QString> value(const QString &key) const;
};

// The groups of a key file in file order. Blank lines and "#" comments are
// skipped, and so are lines before the first group and lines without "=";
// blanks around the "=" are not part of the key or the value. The text is
// UTF-8.
QList<KeyFileGroup> parseKeyFile(const QByteArray &content);

// A string value with its escapes resolved: \s, \n, \t, \r and \\. A
// backslash before any other character stays as written.
QString unescapeKeyFileString(const QString &value);

// The items of a list value ("a;b;c;" or "a;b"), split at ";" (an escaped
// "\;" belongs to its item), each with its escapes resolved; empty items
// are dropped.
QStringList splitKeyFileList(const QString &value);
