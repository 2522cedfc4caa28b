/*
 * Reads a parsed data file through views that pair each JSON value with its path from the root, so
 * that every failure names where it happened. parseJsonObject turns the bytes into the root
 * JsonObjectView with an empty path. value, required and members then hand out JsonValueViews
 * whose paths grow by ".key", and array adds "[i]". Each conversion checks the type first, then
 * the range or format, and any problem goes through fail, which throws JsonError. Nothing is
 * returned on failure, so a caller reads a file wholly or not at all.
 */
#include "model/datafiles/JsonReader.h"

#include "model/basics/HexText.h"
#include "model/files/PathBytes.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QUrl>

#include <cmath>

namespace {

// Names the found type for "expected …, found …" messages. Undefined, the type of an absent value,
// falls out of the switch to "nothing".
QString typeName(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Null:
        return QStringLiteral("null");
    case QJsonValue::Bool:
        return QStringLiteral("a flag");
    case QJsonValue::Double:
        return QStringLiteral("a number");
    case QJsonValue::String:
        return QStringLiteral("a text");
    case QJsonValue::Array:
        return QStringLiteral("an array");
    case QJsonValue::Object:
        return QStringLiteral("an object");
    case QJsonValue::Undefined:
        break;
    }
    return QStringLiteral("nothing");
}

// About 31,000 years either side of 2001: far beyond any time the program
// stores, and safely inside what QDateTime and a 64-bit millisecond count hold.
constexpr double kMaxDateSeconds = 1e12;

}  // namespace

JsonValueView::JsonValueView(QJsonValue value, QString path)
    : m_value(std::move(value))
    , m_path(std::move(path))
{ }

// The root's path is empty, so a problem there reads bare. Elsewhere it is prefixed, as in
// "tabs[0].scrollOffset: expected a number, found a text".
void JsonValueView::fail(const QString &problem) const
{
    throw JsonError(m_path.isEmpty() ? problem : m_path + QStringLiteral(": ") + problem);
}

namespace {

[[noreturn]] void failType(const JsonValueView &view, const QJsonValue &value, const char *wanted)
{
    view.fail(QStringLiteral("expected %1, found %2").arg(QLatin1String(wanted), typeName(value)));
}

}  // namespace

QString JsonValueView::text() const
{
    if (!m_value.isString())
        failType(*this, m_value, "a text");
    return m_value.toString();
}

qint64 JsonValueView::integer() const
{
    if (!m_value.isDouble())
        failType(*this, m_value, "a whole number");
    // Qt gives an integer for a number stored as one and for a double that is
    // whole and fits 64 bits, and the default otherwise: two different
    // defaults tell the cases apart.
    const qint64 value = m_value.toInteger(0);
    // Example: 2.5 gives 0 and then 1, which differ, so it fails. 2.0 gives 2 both times and
    // passes.
    if (value != m_value.toInteger(1))
        fail(QStringLiteral("expected a whole number that fits 64 bits"));
    return value;
}

double JsonValueView::number() const
{
    if (!m_value.isDouble())
        failType(*this, m_value, "a number");
    const double value = m_value.toDouble();
    // A non-finite double is refused here, so no caller of number() or date() ever sees infinity
    // or NaN.
    if (!std::isfinite(value))
        fail(QStringLiteral("the number is out of range"));
    return value;
}

bool JsonValueView::flag() const
{
    if (!m_value.isBool())
        failType(*this, m_value, "true or false");
    return m_value.toBool();
}

QUuid JsonValueView::uuid() const
{
    const QString raw = text();
    const std::optional<QUuid> uuid = canonicalUuid(raw);
    if (!uuid)
        fail(QStringLiteral("\"%1\" is no UUID").arg(raw));
    return *uuid;
}

QDateTime JsonValueView::date() const
{
    const double seconds = number();
    // The bound keeps the product well inside a 64-bit count: 1e12 seconds is 1e15 milliseconds.
    // Example: 1.5 rounds to 1500 ms after kReferenceDateMSecs, which is 2001-01-01 00:00:01.500
    // UTC.
    if (!(std::fabs(seconds) < kMaxDateSeconds))
        fail(QStringLiteral("the date is out of range"));
    const qint64 msecs = std::llround(seconds * 1000.0);
    return QDateTime::fromMSecsSinceEpoch(kReferenceDateMSecs + msecs, Qt::UTC);
}

QString JsonValueView::fileUrlPath() const
{
    const QString raw = text();
    const QUrl url(raw, QUrl::StrictMode);
    const bool localHost = url.host().isEmpty() || url.host() == QLatin1String("localhost");
    if (!url.isValid() || url.scheme() != QLatin1String("file") || !localHost || url.hasQuery()
        || url.hasFragment())
        fail(QStringLiteral("\"%1\" is no file URL").arg(raw));
    // The escapes name bytes: decoded as such, a path that is not UTF-8 keeps
    // them (as the text that stands for them) instead of becoming U+FFFD.
    const QString path
        = pathTextOfBytes(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
    if (!path.startsWith(QLatin1Char('/')))
        fail(QStringLiteral("\"%1\" is no file URL").arg(raw));
    return path;
}

QByteArray JsonValueView::base64() const
{
    const QString raw = text();
    const auto decoded
        = QByteArray::fromBase64Encoding(raw.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // The length test makes the "=" fill required: "QQ==" passes, while "QQ", the same byte
    // without fill, fails.
    if (raw.size() % 4 != 0 || !decoded)
        fail(QStringLiteral("the text is no base64"));
    return decoded.decoded;
}

JsonObjectView JsonValueView::object() const
{
    if (!m_value.isObject())
        failType(*this, m_value, "an object");
    // The object view inherits this path, so its keys report as "tabs[0].id".
    return JsonObjectView(m_value.toObject(), m_path);
}

QList<JsonValueView> JsonValueView::array() const
{
    if (!m_value.isArray())
        failType(*this, m_value, "an array");
    const QJsonArray array = m_value.toArray();
    QList<JsonValueView> result;
    result.reserve(array.size());
    for (qsizetype i = 0; i < array.size(); ++i)
        result.append(JsonValueView(array.at(i), m_path + QStringLiteral("[%1]").arg(i)));
    return result;
}

QStringList JsonValueView::texts() const
{
    QStringList result;
    // Every element must be a text: a number or null among them fails the whole list.
    for (const JsonValueView &element : array())
        result.append(element.text());
    return result;
}

JsonObjectView::JsonObjectView(QJsonObject object, QString path)
    : m_object(std::move(object))
    , m_path(std::move(path))
{ }

QString JsonObjectView::childPath(QStringView key) const
{
    // The root has an empty path, so its keys stand alone ("settings"), and deeper ones are joined
    // with a dot ("settings.tagPalette").
    return m_path.isEmpty() ? key.toString() : m_path + QLatin1Char('.') + key;
}

std::optional<JsonValueView> JsonObjectView::value(QLatin1String key) const
{
    const QJsonValue value = m_object.value(key);
    // Null counts as absent, so an optional field written as null gets its default, and a required
    // one reports "missing".
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    return JsonValueView(value, childPath(QString(key)));
}

JsonValueView JsonObjectView::required(QLatin1String key) const
{
    if (std::optional<JsonValueView> found = value(key))
        return *found;
    // Example: an absent "id" in the second bookmark reports "bookmarks[1].id: missing".
    throw JsonError(childPath(QString(key)) + QStringLiteral(": missing"));
}

QList<std::pair<QString, JsonValueView>> JsonObjectView::members() const
{
    QList<std::pair<QString, JsonValueView>> result;
    result.reserve(m_object.size());
    for (auto it = m_object.begin(); it != m_object.end(); ++it)
        result.append({it.key(), JsonValueView(it.value(), childPath(it.key()))});
    return result;
}

qint64 JsonObjectView::schemaVersion() const
{
    const std::optional<JsonValueView> version = value(QLatin1String("schemaVersion"));
    // When present, the version must be a whole number, so 2.5 fails the file instead of being
    // rounded.
    return version ? version->integer() : 1;
}

JsonObjectView parseJsonObject(const QByteArray &json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    // The message carries Qt's description of the error and the byte offset where parsing stopped.
    if (error.error != QJsonParseError::NoError)
        throw JsonError(
            QStringLiteral("not JSON (%1 at byte %2)").arg(error.errorString()).arg(error.offset));
    // Valid JSON whose top level is an array is still refused: every data file is one object.
    if (!document.isObject())
        throw JsonError(QStringLiteral("the document is not a JSON object"));
    return JsonObjectView(document.object(), QString());
}
