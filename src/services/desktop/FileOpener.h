#pragma once

#include "model/basics/LocalizedText.h"

#include <QString>

#include <functional>

// Why a file was not handed to an application.
struct FileOpenFailure {
    enum class Case {
        danglingLink,  // a symbolic link to an item that no longer exists
        noApplication,  // no installed application takes the file's type
        undecodableName,  // its name is not valid UTF-8: no program could be given it
        cannotStart,  // its default application did not start: `message` says why
    };

    Case kind = Case::noApplication;
    // cannotStart's: the program that did not start and why, in one sentence.
    LocalizedText message;

    static FileOpenFailure danglingLink() { return {Case::danglingLink}; }
    static FileOpenFailure noApplication() { return {Case::noApplication}; }
    static FileOpenFailure undecodableName() { return {Case::undecodableName}; }
    static FileOpenFailure cannotStart(LocalizedText message)
    {
        return {Case::cannotStart, std::move(message)};
    }

    friend bool operator==(const FileOpenFailure &, const FileOpenFailure &) = default;
};

// Opens a file with its default application.
class FileOpener {
public:
    using NotOpened = std::function<void(const FileOpenFailure &reason)>;

    virtual ~FileOpener() = default;
    // Hands the file at `path` to its default application. Where it cannot
    // be, `notOpened` runs with why, at once or later, on this thread; once
    // an application has it nothing more is heard (what the application
    // then makes of it is not known).
    virtual void open(const QString &path, NotOpened notOpened) = 0;
};
