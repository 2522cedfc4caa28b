/*
 * Computes the new name each batch-rename rule gives an item and judges the whole batch. A rule
 * holds one of four variants: sequential numbering, find and replace, prefix and suffix around the
 * stem, or a regular expression; newName dispatches on it. preview compiles a regex once, makes
 * every name first and counts them by NFC form, and only then checks each name against those
 * counts and the folder's existing names. plan turns a preview in which every row is ok into path
 * mappings, and returns none otherwise.
 */
#include "model/operations/BatchRenameRule.h"

#include "model/files/FileNameParts.h"
#include "model/files/Paths.h"

#include <QTextBoundaryFinder>

namespace {

using Validity = BatchRenamePreviewRow::Validity;

// `number` in decimal, zero-padded on the left to `width` characters, the
// zeros after a minus sign. Written out here rather than through a printf
// format built at run time.
QString zeroPadded(qint64 number, qint64 width)
{
    // Width counts the minus sign: -5 at width 4 becomes "-005", while 42 at width 1 stays "42".
    QString text = QString::number(number);
    if (text.size() >= width)
        return text;
    text.insert(number < 0 ? 1 : 0, QString(width - text.size(), QLatin1Char('0')));
    return text;
}

std::optional<QString> sequentialName(const BatchRenameRule::Sequential &rule,
                                      const QString &currentName, qsizetype position)
{
    qint64 number = 0;
    // The builtin stores the sum and reports overflow; either failure yields none, which preview
    // marks numberOutOfRange.
    if (rule.digits > BatchRenameRule::kMaxDigits
        || __builtin_add_overflow(rule.start, qint64(position), &number))
        return std::nullopt;
    // With base "IMG_", start 1 and 3 digits, the item at position 2 gets "IMG_003" plus the
    // current name's extension.
    return appendingExtension(rule.base + zeroPadded(number, rule.digits),
                              nameExtension(currentName));
}

bool hasCombiningRange(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() >= 0x0300; });
}

// Replaces `find` wherever a run of whole user-perceived characters of `name`
// is canonically equivalent to it. Only the matched runs change: the rest of
// the name keeps its spelling, since on Linux the spelling is the file name.
QString replacingEquivalent(const QString &name, const QString &find, const QString &with)
{
    // Fast path: when both texts lie below U+0300, a plain code-unit replace is used.
    if (!hasCombiningRange(name) && !hasCombiningRange(find))
        return QString(name).replace(find, with);

    QList<qsizetype> bounds;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, name);
    // The boundaries include 0 and the end of the name; toNextBoundary returns -1 past the end.
    for (qsizetype at = 0; at != -1; at = finder.toNextBoundary())
        bounds.append(at);
    const QString key = nfc(find);

    QString result;
    qsizetype copied = 0;
    qsizetype i = 0;
    while (i + 1 < bounds.size()) {
        qsizetype matchedEnd = -1;
        // Grows a run from boundary i one grapheme at a time. It stops at the first run equal to
        // the key, or once the normalized run is as long as the key without matching. E.g. "cafe"
        // plus a combining acute accent matches a search for a precomposed "café" over its four
        // graphemes.
        for (qsizetype j = i + 1; j < bounds.size(); ++j) {
            const QString run = nfc(name.mid(bounds[i], bounds[j] - bounds[i]));
            if (run == key) {
                matchedEnd = j;
                break;
            }
            if (run.size() >= key.size())
                break;
        }
        if (matchedEnd < 0) {
            // No match starts here; matches may begin only on a grapheme boundary.
            ++i;
            continue;
        }
        // Text between matches is copied in its original spelling. Scanning resumes after the
        // match, so matches never overlap.
        result += QStringView(name).mid(copied, bounds[i] - copied) + with;
        copied = bounds[matchedEnd];
        i = matchedEnd;
    }
    return result + QStringView(name).mid(copied);
}

QString regexName(const BatchRenameRule::Regex &rule, const QString &currentName,
                  const QRegularExpression &pattern)
{
    QString result;
    qsizetype copied = 0;
    QRegularExpressionMatchIterator matches = pattern.globalMatch(currentName);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        result += QStringView(currentName).mid(copied, match.capturedStart() - copied);
        result += expandRegexTemplate(rule.replacement, match);
        copied = match.capturedEnd();
    }
    return result + QStringView(currentName).mid(copied);
}

// The code point at `at` and how many UTF-16 units it takes.
std::pair<char32_t, qsizetype> codePointAt(const QString &text, qsizetype at)
{
    const QChar c = text.at(at);
    if (c.isHighSurrogate() && at + 1 < text.size() && text.at(at + 1).isLowSurrogate())
        return {QChar::surrogateToUcs4(c, text.at(at + 1)), 2};
    return {c.unicode(), 1};
}

bool isNumericAt(const QString &text, qsizetype at)
{
    // Any Unicode number counts here, so non-ASCII digits join a reference's run and are then
    // rejected by captureNumber.
    return at < text.size() && QChar::isNumber(codePointAt(text, at).first);
}

// The capture number a run of numeric characters names: only ASCII digits
// read as a decimal number, and only within the 64-bit range.
std::optional<qint64> captureNumber(QStringView run)
{
    const bool asciiDigits = std::all_of(run.begin(), run.end(), [](QChar c) {
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    });
    bool ok = false;
    const qint64 number = run.toLongLong(&ok, 10);
    if (!asciiDigits || !ok)
        return std::nullopt;
    return number;
}

// Every name of the folder, counted by its canonical form.
NameCounts occupiedNames(const QSet<QString> &existingNames)
{
    NameCounts occupied;
    for (const QString &name : existingNames)
        ++occupied[nfc(name)];
    return occupied;
}

}  // namespace

QRegularExpression BatchRenameRule::compiledPattern(const QString &pattern)
{
    // Unicode-aware \w, \d and \b, as users of a Perl-style syntax expect
    // for names in any script.
    return QRegularExpression(pattern, QRegularExpression::UseUnicodePropertiesOption);
}

std::optional<QString>
BatchRenameRule::newName(const QString &currentName, qsizetype position,
                         const std::optional<QRegularExpression> &pattern) const
{
    if (const auto *rule = std::get_if<Sequential>(&value))
        return sequentialName(*rule, currentName, position);
    if (const auto *rule = std::get_if<Replace>(&value)) {
        if (rule->find.isEmpty())
            return currentName;
        return replacingEquivalent(currentName, rule->find, rule->with);
    }
    if (const auto *rule = std::get_if<Affix>(&value)) {
        return appendingExtension(rule->prefix + nameStem(currentName) + rule->suffix,
                                  nameExtension(currentName));
    }
    const auto &rule = std::get<Regex>(value);
    // Without a valid compiled pattern, the name stays as it is.
    if (!pattern || !pattern->isValid())
        return currentName;
    return regexName(rule, currentName, *pattern);
}

QList<BatchRenamePreviewRow>
BatchRenameRule::preview(const QList<FileItem> &items, const QSet<QString> &existingNames,
                         const std::function<bool()> &stopRequested) const
{
    const auto stopped = [&stopRequested] { return stopRequested && stopRequested(); };
    QList<BatchRenamePreviewRow> rows;
    rows.reserve(items.size());

    std::optional<QRegularExpression> pattern;
    if (const auto *rule = std::get_if<Regex>(&value)) {
        pattern = compiledPattern(rule->pattern);
        // An invalid pattern marks every row invalidRegex under its current name, and no name is
        // made.
        if (!pattern->isValid()) {
            for (const FileItem &item : items)
                rows.append({item.url, item.name, Validity::invalidRegex});
            return rows;
        }
    }

    QList<std::optional<QString>> names;
    names.reserve(items.size());
    NameCounts batchCounts;
    for (qsizetype i = 0; i < items.size(); ++i) {
        // Stopping returns no rows at all rather than a partial preview.
        if (stopped())
            return {};
        names.append(newName(items[i].name, i, pattern));
        // All names are counted before any row is judged, since a duplicate may come later in the
        // batch. Names that could not be made are not counted.
        if (names.back())
            ++batchCounts[nfc(*names.back())];
    }

    const NameCounts occupied = occupiedNames(existingNames);
    for (qsizetype i = 0; i < items.size(); ++i) {
        // A missing name only comes from the sequential rule's range checks.
        if (!names[i])
            rows.append({items[i].url, items[i].name, Validity::numberOutOfRange});
        else
            rows.append(batchRenameValidity(items[i], *names[i], batchCounts, occupied));
    }
    return rows;
}

std::optional<QList<PathMapping>> BatchRenameRule::plan(const QList<FileItem> &items,
                                                        const QSet<QString> &existingNames) const
{
    QList<PathMapping> mappings;
    // The preview runs without a stop callback; a single row that is not ok cancels the whole
    // plan.
    for (const BatchRenamePreviewRow &row : preview(items, existingNames)) {
        if (row.validity != Validity::ok)
            return std::nullopt;
        const QString from = standardizedPath(row.source);
        const QString folder = parentPath(from).value_or(QStringLiteral("/"));
        // A "/" in the new name, which the preview allows, makes the target a deeper path.
        mappings.append({from, standardizedPath(appendingPathComponent(folder, row.newName))});
    }
    return mappings;
}

BatchRenamePreviewRow batchRenameValidity(const FileItem &item, const QString &newName,
                                          const NameCounts &batchCounts,
                                          const NameCounts &occupiedNames)
{
    const auto row = [&](Validity validity) {
        return BatchRenamePreviewRow {item.url, newName, validity};
    };
    // The checks run in this order, so an empty name reports empty even when it is duplicated.
    if (newName.isEmpty())
        return row(Validity::empty);
    if (newName.contains(QChar(u'\0')))
        return row(Validity::invalidName);
    const QString key = nfc(newName);
    // The name's own count is included, so when two items are both renamed "x", each count is 2
    // and both rows are flagged.
    if (batchCounts.value(key) > 1)
        return row(Validity::duplicateInBatch);
    // Keeping the current name, compared canonically, is never reported as a collision.
    if (!textEquals(newName, item.name) && occupiedNames.value(key) > 0)
        return row(Validity::collidesExisting);
    return row(Validity::ok);
}

QString expandRegexTemplate(const QString &replacement, const QRegularExpressionMatch &match)
{
    // One more than the group count, since group 0, the whole match, is addressable as $0.
    const qsizetype captures = match.regularExpression().captureCount() + 1;
    QString result;
    qsizetype at = 0;
    while (at < replacement.size()) {
        const QChar c = replacement.at(at);
        // A "$" at the very end stays literal.
        if (c != QLatin1Char('$') || at + 1 == replacement.size()) {
            result += c;
            ++at;
            continue;
        }
        if (replacement.at(at + 1) == QLatin1Char('$')) {
            result += QLatin1Char('$');
            at += 2;
            continue;
        }
        // A "$" before anything but a number, as in "$x", stays literal.
        if (!isNumericAt(replacement, at + 1)) {
            result += c;
            ++at;
            continue;
        }
        qsizetype end = at + 1;
        // Consumes every numeric code point, so "$12" names group 12, never group 1 followed by
        // "2".
        while (isNumericAt(replacement, end))
            end += codePointAt(replacement, end).second;
        const std::optional<qint64> k
            = captureNumber(QStringView(replacement).mid(at + 1, end - at - 1));
        // A group number that is out of range or not ASCII, or that names a group which did not
        // take part in the match, expands to nothing.
        if (k && *k < captures && match.hasCaptured(int(*k)))
            result += match.capturedView(int(*k));
        at = end;
    }
    return result;
}
