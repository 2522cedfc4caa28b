#pragma once

#include "model/basics/EnumText.h"
#include "model/datafiles/JsonError.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

class JsonObjectView;

// One JSON value of a data file being read, with where it sits. Every
// conversion throws JsonError when the value is not of the asked type, so a
// wrong type anywhere fails the whole file.
class JsonValueView {
public:
    JsonValueView(QJsonValue value, QString path);

    const QString &path() const { return m_path; }

    QString text() const;
    // A whole number that fits 64 bits ("2" and "2.0"; not "2.5").
    qint64 integer() const;
    // Any JSON number.
    double number() const;
    bool flag() const;
    // 36 characters 8-4-4-4-12, hexadecimal digits in either case.
    QUuid uuid() const;
    // Seconds since 2001-01-01 00:00:00 UTC, kept to the millisecond.
    QDateTime date() const;
    // An absolute "file:" URL (empty host or "localhost"); returns its path,
    // decoded, trailing "/" kept; escapes of bytes that are not UTF-8 as the
    // text that stands for them (see PathBytes).
    QString fileUrlPath() const;
    // Standard base64 with "=" fill.
    QByteArray base64() const;
    JsonObjectView object() const;
    QList<JsonValueView> array() const;
    QStringList texts() const;

    // A raw value of E; another text fails.
    template<typename E>
    E enumeration() const
    {
        const QString raw = text();
        if (const std::optional<E> value = fromRawValue<E>(raw))
            return *value;
        fail(QStringLiteral("unknown value \"%1\"").arg(raw));
    }

    [[noreturn]] void fail(const QString &problem) const;

private:
    QJsonValue m_value;
    QString m_path;
};

// A JSON object of a data file being read. A key whose value is null counts
// as absent; keys that are not asked for are ignored.
class JsonObjectView {
public:
    JsonObjectView(QJsonObject object, QString path);

    // None when the key is absent or null.
    std::optional<JsonValueView> value(QLatin1String key) const;
    // Throws when the key is absent or null.
    JsonValueView required(QLatin1String key) const;
    // Every key with its value (null included), for objects read as maps.
    QList<std::pair<QString, JsonValueView>> members() const;

    // "schemaVersion": 1 when absent or null.
    qint64 schemaVersion() const;

private:
    QString childPath(QStringView key) const;

    QJsonObject m_object;
    QString m_path;
};

// Parses a whole data file, which must be one JSON object. Throws JsonError.
JsonObjectView parseJsonObject(const QByteArray &json);

// Milliseconds from the Unix epoch to 2001-01-01 00:00:00 UTC, the reference
// date of the stored times.
inline constexpr qint64 kReferenceDateMSecs = 978307200000;
