/*
 * Turns an Exec value into arguments for one file in two steps: splitWords cuts it into words of
 * literal text and field-code pieces, and execArguments expands those pieces. Keeping codes apart
 * from text is what leaves a quoted "%f" unexpanded.
 */
#include "platform/desktop/ExecCommandLine.h"

#include <QUrl>

#include <variant>

namespace {

// An argument as written: literal text and the field codes between it.
struct FieldCode {
    QChar code;
};
using Piece = std::variant<QString, FieldCode>;
using Word = QList<Piece>;

// Adjacent literal characters share one text piece; a new piece starts only after a field code.
void appendText(Word &word, QChar c)
{
    if (word.isEmpty() || !std::holds_alternative<QString>(word.last()))
        word.append(QString());
    std::get<QString>(word.last()).append(c);
}

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n');
}

bool escapableInQuotes(QChar c)
{
    return c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$')
        || c == QLatin1Char('\\');
}

// The words of the value; none when a quote stays open.
std::optional<QList<Word>> splitWords(const QString &exec)
{
    QList<Word> words;
    // Telling no word from an empty word lets "" yield an empty argument while runs of blanks
    // yield none.
    std::optional<Word> word;  // none between words
    bool quoted = false;
    for (qsizetype at = 0; at < exec.size(); ++at) {
        const QChar c = exec.at(at);
        if (quoted) {
            if (c == QLatin1Char('"')) {
                quoted = false;
            } else if (c == QLatin1Char('\\') && at + 1 < exec.size()
                       && escapableInQuotes(exec.at(at + 1))) {
                // Inside quotes, a backslash escapes only the four escapable characters; before
                // any other it stays literal text.
                appendText(*word, exec.at(++at));
            } else if (c == QLatin1Char('%') && at + 1 < exec.size()
                       && exec.at(at + 1) == QLatin1Char('%')) {
                // Quoted "%%" still gives one "%", while a quoted "%f" stays plain text.
                appendText(*word, exec.at(++at));
            } else {
                appendText(*word, c);
            }
            continue;
        }
        if (isBlank(c)) {
            if (word)
                words.append(*std::exchange(word, std::nullopt));
            continue;
        }
        if (!word)
            word = Word {};
        if (c == QLatin1Char('"')) {
            quoted = true;
            word->append(QString());  // an empty pair of quotes is still an argument
        } else if (c == QLatin1Char('\\') && at + 1 < exec.size()) {
            // A trailing backslash has no next character and falls to the last branch, kept as
            // text.
            appendText(*word, exec.at(++at));
        } else if (c == QLatin1Char('%') && at + 1 < exec.size()) {
            // Any character after "%" becomes a field code; a "%" at the very end is kept as text.
            const QChar code = exec.at(++at);
            if (code == QLatin1Char('%'))
                appendText(*word, code);
            else
                word->append(FieldCode {code});
        } else {
            appendText(*word, c);
        }
    }
    if (quoted)
        return std::nullopt;
    if (word)
        words.append(*word);
    return words;
}

bool isFileCode(QChar code)
{
    return code == QLatin1Char('f') || code == QLatin1Char('F') || code == QLatin1Char('u')
        || code == QLatin1Char('U');
}

}  // namespace

std::optional<QStringList> execArguments(const QString &exec, const QString &path)
{
    const std::optional<QList<Word>> words = splitWords(exec);
    if (!words)
        return std::nullopt;
    const QString url = QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
    QStringList arguments;
    bool fileGiven = false;
    for (const Word &word : *words) {
        const bool fileGivenBefore = fileGiven;
        QString argument;
        // An empty word starts false and survives as an empty argument; a non-empty one is dropped
        // only when every piece is a code that expands to nothing.
        bool onlyDroppedCodes = !word.isEmpty();
        for (const Piece &piece : word) {
            if (const QString *text = std::get_if<QString>(&piece)) {
                argument += *text;
                onlyDroppedCodes = false;
                continue;
            }
            const QChar code = std::get<FieldCode>(piece).code;
            if (!isFileCode(code))
                continue;  // %i, %c, %k and the deprecated ones say nothing here
            onlyDroppedCodes = false;
            fileGiven = true;
            // Each file code substitutes, so "%f %f" passes the file twice.
            argument += code.toLower() == QLatin1Char('f') ? path : url;
        }
        if (onlyDroppedCodes)
            continue;
        // The program itself never comes from the file: that would run it.
        if (arguments.isEmpty() && (fileGiven != fileGivenBefore || argument.isEmpty()))
            return std::nullopt;
        arguments.append(argument);
    }
    if (arguments.isEmpty())
        return std::nullopt;
    // "gedit" with "/x" has no file code and becomes ["gedit", "/x"]; "vim %f" gives the same
    // without this append.
    if (!fileGiven)
        arguments.append(path);
    return arguments;
}
