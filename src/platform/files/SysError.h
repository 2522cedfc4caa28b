#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

// A failure reported by the operating system: the errno value, the operation
// that failed ("rename", "open", ...), the path it concerned and the system's
// text for the errno. Listing a folder and creating an item hand it to their
// callers unchanged; the file operations map `code` to their own error cases.
class SysError : public std::exception {
public:
    SysError(int code, QString operation, QString path, QString text);

    // The system's text for `code` (strerror).
    static SysError fromErrno(int code, QString operation, QString path);
    // From a Qt error text. Qt keeps only strerror's text of the errno, so the
    // code is recovered by matching that text (0 when nothing matches).
    static SysError fromQt(QString operation, QString path, QString text);

    int code = 0;
    QString operation;
    QString path;
    QString text;

    // "operation path: text", for the log. Built at construction.
    const char *what() const noexcept override { return m_what.constData(); }

private:
    QByteArray m_what;
};
