#pragma once

#include "model/basics/EnumText.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <vector>

// Writes the data files' JSON: compact UTF-8, keys in the order they are
// written, every "/" escaped as "\/", a lone surrogate (a byte of a path that
// is not UTF-8) as its "\u" escape, UUIDs in upper case, dates as seconds
// since 2001-01-01 00:00:00 UTC, file paths as "file:" URLs, byte blobs as
// base64. Optional values are left out by the caller, never written as null.
//
//   JsonWriter w;
//   w.beginObject();
//   w.key("schemaVersion"_L1).integer(1);
//   w.endObject();
//   QByteArray bytes = w.data();
class JsonWriter {
public:
    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    // The next value belongs to this key of the open object:
    // w.key("name"_L1).text(name);
    JsonWriter &key(const QString &name);
    JsonWriter &key(QLatin1String name) { return key(QString(name)); }

    void text(const QString &value);
    void integer(qint64 value);
    // Throws JsonError for infinity and NaN, which JSON cannot hold.
    void number(double value);
    void flag(bool value);
    void uuid(const QUuid &value);
    void date(const QDateTime &value);
    // Throws JsonError for a path that is not absolute: it could not be read
    // back as a file URL, and writing it would make the whole file unreadable.
    void fileUrl(const QString &path);
    void base64(const QByteArray &bytes);
    void texts(const QStringList &values);

    template<typename E>
    void enumeration(E value)
    {
        text(rawValue(value));
    }

    const QByteArray &data() const { return m_out; }

private:
    void beforeValue();
    void writeString(const QString &value);

    QByteArray m_out;
    // One entry per open object or array: whether it holds an element yet.
    std::vector<bool> m_hasElement;
    bool m_afterKey = false;
};
