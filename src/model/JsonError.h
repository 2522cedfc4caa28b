#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

// Why a data file could not be read or written: the first problem found,
// with where it is ("settings.tagPalette[2].colorHex: missing").
class JsonError : public std::exception {
public:
    explicit JsonError(QString message)
        : m_message(std::move(message))
        , m_what(m_message.toUtf8())
    { }

    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return m_what.constData(); }

private:
    QString m_message;
    QByteArray m_what;
};
