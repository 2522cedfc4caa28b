#pragma once

#include <QString>

// Opens a file with its default application. Reports nothing: a file that no
// application takes is ignored.
class FileOpener {
public:
    virtual ~FileOpener() = default;
    virtual void open(const QString &path) = 0;
};
