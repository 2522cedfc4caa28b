#pragma once

#include <QString>

#include <optional>

// Why a file was not handed to an application.
struct FileOpenFailure {
    enum class Case {
        danglingLink,  // a symbolic link to an item that no longer exists
        noApplication,  // no installed application takes the file's type
        undecodableName,  // its name is not valid UTF-8: no program could be given it
    };

    Case kind = Case::noApplication;

    static FileOpenFailure danglingLink() { return {Case::danglingLink}; }
    static FileOpenFailure noApplication() { return {Case::noApplication}; }
    static FileOpenFailure undecodableName() { return {Case::undecodableName}; }

    friend bool operator==(const FileOpenFailure &, const FileOpenFailure &) = default;
};

// Opens a file with its default application.
class FileOpener {
public:
    virtual ~FileOpener() = default;
    // Hands the file at `path` to its default application: none once it is
    // handed over (what the application then makes of it is not known), else
    // why it was not.
    virtual std::optional<FileOpenFailure> open(const QString &path) = 0;
};
