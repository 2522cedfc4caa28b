/*
 * Builds texts as trees of key, verbatim and list nodes and resolves them depth first: each
 * argument becomes finished text before its parent's pattern is looked up and filled. describe
 * walks the same tree with no lookup, for the log.
 */
#include "model/basics/LocalizedText.h"

LocalizedText LocalizedText::fromKey(QString key, std::vector<LocalizedText> arguments)
{
    return LocalizedText {Form::key, std::move(key), std::move(arguments)};
}

LocalizedText LocalizedText::verbatimText(QString text)
{
    return LocalizedText {Form::verbatim, std::move(text), {}};
}

LocalizedText LocalizedText::listOf(const QStringList &names)
{
    // A list holds no text of its own; each name is a verbatim leaf, so no name is ever used as a
    // key.
    LocalizedText list {Form::list, {}, {}};
    for (const QString &name : names)
        list.arguments.push_back(verbatimText(name));
    return list;
}

QString LocalizedText::resolved(const std::function<QString(const QString &)> &lookup) const
{
    QStringList filled;
    filled.reserve(qsizetype(arguments.size()));
    for (const LocalizedText &argument : arguments)
        filled.append(argument.resolved(lookup));
    switch (form) {
    case Form::verbatim:
        return text;
    case Form::list:
        // The separator is itself a table entry, so it follows the interface language like any
        // key.
        return filled.join(lookup(QString::fromLatin1(kListSeparatorKey)));
    case Form::key:
        break;
    }
    return fillPlaceholders(lookup(text), filled);
}

QString LocalizedText::describe() const
{
    if (form == Form::verbatim)
        return text;
    QStringList parts;
    for (const LocalizedText &argument : arguments)
        parts.append(argument.describe());
    if (form == Form::list)
        return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
    // A key without arguments logs as the bare key, with no empty parentheses.
    if (parts.isEmpty())
        return text;
    return text + QLatin1Char('(') + parts.join(QStringLiteral(", ")) + QLatin1Char(')');
}

QString fillPlaceholders(const QString &pattern, const QStringList &arguments)
{
    QString out;
    out.reserve(pattern.size());
    for (qsizetype at = 0; at < pattern.size(); ++at) {
        const QChar c = pattern.at(at);
        // A "%" at the end or before a non-digit is copied as it stands.
        if (c != QLatin1Char('%') || at + 1 >= pattern.size() || !pattern.at(at + 1).isDigit()) {
            out.append(c);
            continue;
        }
        qsizetype end = at + 1;
        int number = 0;
        // At most two digits are read: "%123" fills %12 and then copies "3".
        while (end < pattern.size() && pattern.at(end).isDigit() && end < at + 3)
            number = number * 10 + pattern.at(end++).digitValue();
        // For %0 or a number past the arguments only the "%" is copied; its digits follow as plain
        // characters on the next turns.
        if (number >= 1 && number <= arguments.size()) {
            out.append(arguments.at(number - 1));
            // The loop resumes after the digits and never rescans `out`, so placeholders inside an
            // argument stay literal.
            at = end - 1;
        } else {
            out.append(c);
        }
    }
    return out;
}
