/*
 * Writes an operation's journal record as one compact JSON line followed by note lines, and reads
 * it back. The record line holds the kind, the UTC start time, and each item's non-empty paths and
 * flags. The notes mark the second phase and, by item index, that trashing began or where the item
 * went in the Trash. hiddenNamesInRecordText recovers hidden paths from text that no longer
 * decodes.
 */
#include "model/operations/OperationJournalRecord.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <array>
#include <utility>

namespace {

// Encoding and decoding both scan this table, so a kind missing here is written without a "kind"
// field and then fails to decode.
constexpr std::array<std::pair<JournalKind, const char *>, 4> kKinds {{
    {JournalKind::copy, "copy"},
    {JournalKind::move, "move"},
    {JournalKind::batchRename, "batch-rename"},
    {JournalKind::trash, "trash"},
}};

// These names pair by position with the members itemFields returns, so the two lists must keep the
// same order and length.
const char *const kItemFields[]
    = {"source", "destination", "temporary", "aside", "returning", "undoReturning"};

std::array<QString JournalItem::*, 6> itemFields()
{
    return {&JournalItem::source, &JournalItem::destination, &JournalItem::temporary,
            &JournalItem::aside,  &JournalItem::returning,   &JournalItem::undoReturning};
}

}  // namespace

QByteArray encodeJournalRecord(const OperationJournalRecord &record)
{
    QJsonArray items;
    for (const JournalItem &item : record.items) {
        QJsonObject object;
        const auto fields = itemFields();
        for (std::size_t i = 0; i < fields.size(); ++i) {
            // Empty paths are left out; decoding reads a missing field back as an empty string, so
            // the item comes back unchanged.
            if (!(item.*fields[i]).isEmpty())
                object.insert(QLatin1String(kItemFields[i]), item.*fields[i]);
        }
        if (item.replaces)
            object.insert(QStringLiteral("replaces"), true);
        items.append(object);
    }
    QJsonObject object;
    for (const auto &[kind, text] : kKinds) {
        if (kind == record.kind)
            object.insert(QStringLiteral("kind"), QLatin1String(text));
    }
    object.insert(QStringLiteral("started"), record.started.toUTC().toString(Qt::ISODate));
    object.insert(QStringLiteral("items"), items);
    if (record.notesTrashing)
        object.insert(QStringLiteral("notesTrashing"), true);
    QByteArray bytes = QJsonDocument(object).toJson(QJsonDocument::Compact);
    // The line break marks the record line as whole; decodeJournalRecord refuses bytes that lack
    // one.
    bytes.append('\n');
    if (record.secondPhase)
        bytes.append(secondPhaseLine());
    // Notes here are the same lines trashingLine and trashedLine build, so notes folded into a
    // rewritten record decode just as lines written one by one do.
    for (qsizetype i = 0; i < record.items.size(); ++i) {
        const JournalItem &item = record.items.at(i);
        if (item.trashing)
            bytes.append(trashingLine(i, item.trashingAt));
        if (!item.trashedAs.isEmpty())
            bytes.append(trashedLine(i, item.trashedAs, item.trashedOn));
    }
    return bytes;
}

QByteArray secondPhaseLine()
{
    return QByteArrayLiteral("second-phase\n");
}

QByteArray trashingLine(qsizetype index, const QString &at)
{
    QJsonObject object {{QStringLiteral("trashing"), index}};
    if (!at.isEmpty())
        object.insert(QStringLiteral("at"), at);
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

QByteArray trashedLine(qsizetype index, const QString &trashedPath, const QString &recordDate)
{
    QJsonObject object {{QStringLiteral("trashed"), index}, {QStringLiteral("as"), trashedPath}};
    if (!recordDate.isEmpty())
        object.insert(QStringLiteral("on"), recordDate);
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

std::optional<OperationJournalRecord> decodeJournalRecord(const QByteArray &bytes)
{
    const qsizetype end = bytes.indexOf('\n');
    if (end < 0)
        return std::nullopt;  // The line is only whole with its line break.
    const QJsonDocument document = QJsonDocument::fromJson(bytes.left(end));
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    OperationJournalRecord record;
    bool known = false;
    for (const auto &[kind, text] : kKinds) {
        if (object.value(QStringLiteral("kind")).toString() == QLatin1String(text)) {
            record.kind = kind;
            known = true;
        }
    }
    record.started
        = QDateTime::fromString(object.value(QStringLiteral("started")).toString(), Qt::ISODate);
    if (!known || !record.started.isValid() || !object.value(QStringLiteral("items")).isArray())
        return std::nullopt;
    for (const QJsonValue &value : object.value(QStringLiteral("items")).toArray()) {
        const QJsonObject itemObject = value.toObject();
        JournalItem item;
        const auto fields = itemFields();
        for (std::size_t i = 0; i < fields.size(); ++i)
            item.*fields[i] = itemObject.value(QLatin1String(kItemFields[i])).toString();
        item.replaces = itemObject.value(QStringLiteral("replaces")).toBool();
        // An item without a source rejects the whole record; any other missing path just reads as
        // empty.
        if (item.source.isEmpty())
            return std::nullopt;
        record.items.append(item);
    }
    record.notesTrashing = object.value(QStringLiteral("notesTrashing")).toBool();
    // The lines after the record; one cut short (a write of the one-line
    // format killed) says nothing.
    const QList<QByteArray> lines = bytes.mid(end + 1).split('\n');
    // split leaves whatever follows the last line break as the final piece, which is empty for
    // whole text. Skipping it ignores a note cut short: "second-phase\n{\"tra" yields only the
    // first line.
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        const QByteArray line = lines.at(i) + '\n';
        if (line == secondPhaseLine()) {
            record.secondPhase = true;
            continue;
        }
        // A line that is not a JSON object gives an empty object, so it names no item and is
        // ignored.
        const QJsonObject noted = QJsonDocument::fromJson(lines.at(i)).object();
        // The item a note names; none when it names none of the record's.
        const auto itemOf = [&](const QString &key) -> JournalItem * {
            const QJsonValue index = noted.value(key);
            // JSON numbers are doubles, and toInteger(-1) gives -1 for a fractional value, so such
            // a value names no item, as does a negative or too-large index.
            if (!index.isDouble() || index.toInteger(-1) < 0
                || index.toInteger() >= record.items.size())
                return nullptr;
            return &record.items[qsizetype(index.toInteger())];
        };
        if (JournalItem *item = itemOf(QStringLiteral("trashing"))) {
            item->trashing = true;
            item->trashingAt = noted.value(QStringLiteral("at")).toString();
        }
        const QString trashedAs = noted.value(QStringLiteral("as")).toString();
        JournalItem *item = itemOf(QStringLiteral("trashed"));
        // Only an absolute path is taken as the item's place in the Trash; a later note for the
        // same item overwrites an earlier one.
        if (item && trashedAs.startsWith(QLatin1Char('/'))) {
            item->trashedAs = trashedAs;
            item->trashedOn = noted.value(QStringLiteral("on")).toString();
        }
    }
    return record;
}

QStringList hiddenNamesInRecordText(const QByteArray &text)
{
    // As encodeJournalRecord writes them: compact, each a JSON string.
    static const QRegularExpression field(
        QStringLiteral(R"re("(?:temporary|aside|returning|undoReturning)":("(?:[^"\\]|\\.)*"))re"));
    QStringList names;
    // Each match captures the quoted value, escapes included, of one of the four hidden-path
    // fields, even in text whose record is cut short.
    QRegularExpressionMatchIterator matches = field.globalMatch(QString::fromUtf8(text));
    while (matches.hasNext()) {
        const QString quoted = matches.next().captured(1);
        // Wrapping the captured literal in brackets lets the JSON parser undo its escapes; a
        // literal that fails to parse yields an empty string, which the check below drops.
        const QString name = QJsonDocument::fromJson(QStringLiteral("[%1]").arg(quoted).toUtf8())
                                 .array()
                                 .at(0)
                                 .toString();
        // Relative and empty names are dropped, and each path is listed once, in the order first
        // seen.
        if (name.startsWith(QLatin1Char('/')) && !names.contains(name))
            names.append(name);
    }
    return names;
}
