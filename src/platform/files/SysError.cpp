/*
 * Builds the exception that carries an errno value, an operation, a path and a text. The what()
 * text is composed once, as UTF-8, in the constructor.
 */
#include "platform/files/SysError.h"

#include <QtGlobal>

SysError::SysError(int code, QString operation, QString path, QString text)
    : code(code)
    , operation(std::move(operation))
    , path(std::move(path))
    , text(std::move(text))
    , m_what((this->operation + QLatin1Char(' ') + this->path + QStringLiteral(": ") + this->text)
                 .toUtf8())
{ }

SysError SysError::fromErrno(int code, QString operation, QString path)
{
    return SysError(code, std::move(operation), std::move(path), qt_error_string(code));
}

SysError SysError::fromQt(QString operation, QString path, QString text)
{
    int code = 0;
    // Tries the codes from 1 upward while below 134 and keeps the first whose text equals `text`.
    // No match leaves 0.
    for (int candidate = 1; candidate < 134 && code == 0; ++candidate) {
        if (qt_error_string(candidate) == text)
            code = candidate;
    }
    return SysError(code, std::move(operation), std::move(path), std::move(text));
}
