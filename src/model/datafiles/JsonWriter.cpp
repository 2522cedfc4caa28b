#include "model/datafiles/JsonWriter.h"

#include "model/basics/UuidSource.h"
#include "model/datafiles/JsonError.h"
#include "model/datafiles/JsonReader.h"
#include "model/files/PathBytes.h"

#include <QLocale>

#include <cmath>

void JsonWriter::beforeValue()
{
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    if (!m_hasElement.empty()) {
        if (m_hasElement.back())
            m_out += ',';
        m_hasElement.back() = true;
    }
}

void JsonWriter::beginObject()
{
    beforeValue();
    m_out += '{';
    m_hasElement.push_back(false);
}

void JsonWriter::endObject()
{
    m_out += '}';
    m_hasElement.pop_back();
}

void JsonWriter::beginArray()
{
    beforeValue();
    m_out += '[';
    m_hasElement.push_back(false);
}

void JsonWriter::endArray()
{
    m_out += ']';
    m_hasElement.pop_back();
}

JsonWriter &JsonWriter::key(const QString &name)
{
    beforeValue();
    writeString(name);
    m_out += ':';
    m_afterKey = true;
    return *this;
}

namespace {

// Appends `utf8` as the inside of a JSON string.
void appendEscaped(QByteArray &out, QByteArrayView utf8)
{
    for (const char c : utf8) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '/':
            out += "\\/";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20)
                out += "\\u00"
                    + QByteArray::number(static_cast<unsigned char>(c), 16).rightJustified(2, '0');
            else
                out += c;
        }
    }
}

}  // namespace

void JsonWriter::writeString(const QString &value)
{
    m_out += '"';
    // A lone surrogate has no UTF-8 (it would become "?"): written as its
    // escape, it reads back as itself. A path holds them for bytes that are
    // not UTF-8, and written as "?" it would name another item.
    qsizetype start = 0;
    for (qsizetype at = 0; at < value.size(); ++at) {
        if (!value[at].isSurrogate())
            continue;
        if (value[at].isHighSurrogate() && at + 1 < value.size()
            && value[at + 1].isLowSurrogate()) {
            ++at;
            continue;
        }
        appendEscaped(m_out, QStringView(value).sliced(start, at - start).toUtf8());
        m_out += "\\u" + QByteArray::number(value[at].unicode(), 16);
        start = at + 1;
    }
    appendEscaped(m_out, QStringView(value).sliced(start).toUtf8());
    m_out += '"';
}

void JsonWriter::text(const QString &value)
{
    beforeValue();
    writeString(value);
}

void JsonWriter::integer(qint64 value)
{
    beforeValue();
    m_out += QByteArray::number(value);
}

void JsonWriter::number(double value)
{
    if (!std::isfinite(value))
        throw JsonError(QStringLiteral("cannot write the number %1 as JSON").arg(value));
    beforeValue();
    // The shortest digits that read back to the same double.
    m_out += QByteArray::number(value, 'g', QLocale::FloatingPointShortest);
}

void JsonWriter::flag(bool value)
{
    beforeValue();
    m_out += value ? "true" : "false";
}

void JsonWriter::uuid(const QUuid &value)
{
    text(uuidText(value));
}

void JsonWriter::date(const QDateTime &value)
{
    number(static_cast<double>(value.toMSecsSinceEpoch() - kReferenceDateMSecs) / 1000.0);
}

void JsonWriter::fileUrl(const QString &path)
{
    if (!path.startsWith(QLatin1Char('/')))
        throw JsonError(QStringLiteral("cannot write \"%1\" as a file URL").arg(path));
    // Built by hand: QUrl refuses a path beginning "//" without a host, and
    // QUrl::fromLocalFile would take it for one. Characters a URL path allows
    // stay as they are, the rest (non-ASCII included) is percent-encoded,
    // from the path's bytes: one that is not UTF-8 keeps them.
    text(QStringLiteral("file://")
         + QString::fromLatin1(pathBytesOfText(path).toPercentEncoding("/!$&'()*+,;=:@")));
}

void JsonWriter::base64(const QByteArray &bytes)
{
    text(QString::fromLatin1(bytes.toBase64()));
}

void JsonWriter::texts(const QStringList &values)
{
    beginArray();
    for (const QString &value : values)
        text(value);
    endArray();
}
