#pragma once

#include "model/files/FileItem.h"
#include "model/files/PathMapping.h"
#include "model/operations/BatchRenamePreviewRow.h"

#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>
#include <variant>

// How many times each name occurs, keyed by the name's NFC form.
using NameCounts = QHash<QString, qsizetype>;

// One rule that gives every marked item of a folder a new name.
struct BatchRenameRule {
    // `base` followed by start + position, zero-padded to `digits` places (a
    // minus sign counts toward the width); the item's extension is kept.
    struct Sequential {
        QString base;
        qint64 start = 0;
        qint64 digits = 0;
        friend bool operator==(const Sequential &, const Sequential &) = default;
    };
    // Every occurrence of `find` in the whole name (plain text,
    // case-sensitive, canonically equivalent spellings match) becomes `with`.
    struct Replace {
        QString find;
        QString with;
        friend bool operator==(const Replace &, const Replace &) = default;
    };
    // Text put before and after the name's stem; the extension is kept.
    struct Affix {
        QString prefix;
        QString suffix;
        friend bool operator==(const Affix &, const Affix &) = default;
    };
    // Every match of `pattern` (Perl syntax, numbered groups) in the whole
    // name becomes the expanded `replacement` template ($0, $1, ..., $$).
    struct Regex {
        QString pattern;
        QString replacement;
        friend bool operator==(const Regex &, const Regex &) = default;
    };

    std::variant<Sequential, Replace, Affix, Regex> value;

    static BatchRenameRule sequential(QString base, qint64 start, qint64 digits)
    {
        return {Sequential {std::move(base), start, digits}};
    }
    static BatchRenameRule replace(QString find, QString with)
    {
        return {Replace {std::move(find), std::move(with)}};
    }
    static BatchRenameRule affix(QString prefix, QString suffix)
    {
        return {Affix {std::move(prefix), std::move(suffix)}};
    }
    static BatchRenameRule regex(QString pattern, QString replacement)
    {
        return {Regex {std::move(pattern), std::move(replacement)}};
    }

    // The widest zero padding a sequence accepts: no Linux file name is
    // longer than 255 bytes, so a wider number could never be used.
    static constexpr qint64 kMaxDigits = 255;

    // The compiled pattern of a regex rule, in the dialect the rule uses.
    static QRegularExpression compiledPattern(const QString &pattern);

    // One row per item, in the items' order. A regex pattern is compiled once
    // here; when it does not compile every row keeps its current name and is
    // invalidRegex. `existingNames` are all names in the items' folder, the
    // items' own names among them.
    //
    // Every existing name counts as taken, the items' own included: giving
    // an item the current name of another item of the batch (an exchange, a
    // chain onto the next name) is collidesExisting. A "/" in a new name
    // makes it a path below the item's folder ("sub/a", "../a"): the rename
    // then moves the item there, and fails and is undone when the folders on
    // the way do not exist.
    //
    // `stopRequested`, when given, is asked between items; once it answers
    // true the preview gives up and returns no rows (a newer preview replaces
    // this one).
    QList<BatchRenamePreviewRow> preview(const QList<FileItem> &items,
                                         const QSet<QString> &existingNames,
                                         const std::function<bool()> &stopRequested = {}) const;

    // The mappings to carry out, one per item in order, the new paths
    // standardized: none when any row is not ok, an empty list for no items.
    std::optional<QList<PathMapping>> plan(const QList<FileItem> &items,
                                           const QSet<QString> &existingNames) const;

    // The new name of the item named `currentName` at `position` (0-based).
    // `pattern` is the compiled pattern of a regex rule (without one, a regex
    // rule leaves the name unchanged). None when a sequence number cannot be
    // made (see BatchRenamePreviewRow::Validity::numberOutOfRange).
    std::optional<QString> newName(const QString &currentName, qsizetype position,
                                   const std::optional<QRegularExpression> &pattern) const;

    friend bool operator==(const BatchRenameRule &, const BatchRenameRule &) = default;
};

// The row of `item` with `newName`, the first rule that holds deciding:
// empty, invalidName, duplicateInBatch (counted in `batchCounts`),
// collidesExisting (a name other than the item's own that is in
// `occupiedNames`, every name of the folder), ok.
BatchRenamePreviewRow batchRenameValidity(const FileItem &item, const QString &newName,
                                          const NameCounts &batchCounts,
                                          const NameCounts &occupiedNames);

// The replacement text for one match: "$$" writes "$"; "$" and a run of
// numeric characters writes the capture of that number when it exists and
// took part, and nothing otherwise ("$12" is capture 12, never capture 1 and
// a "2"); any other "$" is literal.
QString expandRegexTemplate(const QString &replacement, const QRegularExpressionMatch &match);
