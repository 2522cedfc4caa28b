/*
 * Reads freedesktop key files as text: parseKeyFile splits the UTF-8 content into lines and
 * collects groups with their raw key=value entries, and value() looks an entry up.
 * splitKeyFileList cuts a list value at unescaped semicolons first and only then resolves each
 * item's escapes through unescapeKeyFileString, so an escaped semicolon never splits an item.
 */
#include "platform/desktop/KeyFile.h"

std::optional<QString> KeyFileGroup::value(const QString &key) const
{
    // A linear scan in file order, so of two entries with the same key the first one wins.
    for (const auto &[name, text] : entries) {
        if (name == key)
            return text;
    }
    return std::nullopt;
}

QList<KeyFileGroup> parseKeyFile(const QByteArray &content)
{
    QList<KeyFileGroup> groups;
    const QString text = QString::fromUtf8(content);
    for (QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            groups.append(KeyFileGroup {line.mid(1, line.size() - 2).toString(), {}});
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // equals <= 0 skips lines without "=" and lines whose key would be empty, such as "=x".
        if (groups.isEmpty() || equals <= 0)
            continue;
        groups.last().entries.append(
            {line.left(equals).trimmed().toString(), line.mid(equals + 1).trimmed().toString()});
    }
    return groups;
}

namespace {

// The character an escape stands for in a string value; none for a
// backslash that escapes nothing known.
std::optional<QChar> escaped(QChar code)
{
    switch (code.unicode()) {
    case 's':
        return QLatin1Char(' ');
    case 'n':
        return QLatin1Char('\n');
    case 't':
        return QLatin1Char('\t');
    case 'r':
        return QLatin1Char('\r');
    case '\\':
        return QLatin1Char('\\');
    default:
        return std::nullopt;
    }
}

}  // namespace

QString unescapeKeyFileString(const QString &value)
{
    QString result;
    result.reserve(value.size());
    // A backslash at the very end has no next character and is kept as written; "a\sb" becomes "a
    // b".
    for (qsizetype at = 0; at < value.size(); ++at) {
        const QChar c = value.at(at);
        if (c == QLatin1Char('\\') && at + 1 < value.size()) {
            if (const std::optional<QChar> replaced = escaped(value.at(at + 1))) {
                result.append(*replaced);
                ++at;
                continue;
            }
        }
        result.append(c);
    }
    return result;
}

QStringList splitKeyFileList(const QString &value)
{
    QStringList items;
    QString current;
    for (qsizetype at = 0; at < value.size(); ++at) {
        const QChar c = value.at(at);
        if (c == QLatin1Char('\\') && at + 1 < value.size()) {
            // Kept whole, so that "\\;" ends the item after a backslash.
            const QChar next = value.at(++at);
            // Only the semicolon loses its backslash here; other pairs stay for
            // unescapeKeyFileString, so "a\;b;c;" gives "a;b" and "c".
            if (next == QLatin1Char(';'))
                current.append(next);
            else
                current.append(c).append(next);
        } else if (c == QLatin1Char(';')) {
            items.append(unescapeKeyFileString(current));
            current.clear();
        } else {
            current.append(c);
        }
    }
    items.append(unescapeKeyFileString(current));
    // A null QString compares equal to an empty one, so this drops the empty item that a trailing
    // or doubled ";" leaves.
    items.removeAll(QString());
    return items;
}
