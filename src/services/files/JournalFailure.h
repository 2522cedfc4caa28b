#pragma once

#include "platform/files/SysError.h"

#include <QString>

#include <exception>

// The operation journal could not hold a record or a note: where it keeps
// its files (the program's state folder) and the system's error. Not the
// disk of the items being moved, so the user is sent to the right one.
class JournalFailure : public std::exception {
public:
    JournalFailure(QString folder, SysError error)
        : m_folder(std::move(folder))
        , m_error(std::move(error))
    { }

    const QString &folder() const { return m_folder; }
    const SysError &error() const { return m_error; }
    const char *what() const noexcept override { return m_error.what(); }

private:
    QString m_folder;
    SysError m_error;
};
