#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// A text to be shown in the interface language, held as its table key and
// its arguments until a view looks it up. The model and the services build
// these (an error's message, its reason) without knowing the language; the
// language environment turns one into the text a user reads.
struct LocalizedText {
    enum class Form {
        key,  // `text` is a table key; `arguments` fill its %1, %2, ...
        verbatim,  // `text` is shown as it stands (a name, a path, a number)
        list,  // `arguments` joined by the table's list separator
    };

    Form form = Form::key;
    QString text;
    std::vector<LocalizedText> arguments;

    static LocalizedText fromKey(QString key, std::vector<LocalizedText> arguments = {});
    static LocalizedText verbatimText(QString text);
    static LocalizedText listOf(const QStringList &names);

    bool isEmpty() const { return text.isEmpty() && arguments.empty(); }

    // The text with every key looked up through `lookup` and every
    // placeholder filled once, so a name holding "%2" stays as it is.
    QString resolved(const std::function<QString(const QString &)> &lookup) const;

    // The keys and arguments, for the log: "key(argument, ...)".
    QString describe() const;

    friend bool operator==(const LocalizedText &, const LocalizedText &) = default;
};

// The key between the items of a listed argument ("a, b" / "a、b").
inline constexpr const char *kListSeparatorKey = "common.listSeparator";

// Fills %1...%99 of `pattern` from `arguments` in one pass; a placeholder
// without an argument stays as written.
QString fillPlaceholders(const QString &pattern, const QStringList &arguments);
