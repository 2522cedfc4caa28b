#pragma once

#include "platform/files/SysError.h"
#include "services/files/FileSystemService.h"

#include <QHash>
#include <QStringList>

#include <functional>
#include <optional>

// A FileSystemService for tests: lists the folders it was given, fails a
// listing with the error it was given, and records what it was asked. Only
// listing is served; the other operations record the call and do nothing.
class FakeFileSystemService final : public FileSystemService {
public:
    QHash<QString, QList<FileItem>> folders;  // folder path -> its entries
    QHash<QString, SysError> listErrors;  // folder path -> thrown when listed
    QStringList calls;  // "list <folder> <hidden|visible>", ...
    // Runs inside listDirectory before it answers, as if an event loop ran
    // while the folder was read.
    std::function<void()> duringListing;

    QList<FileItem> listDirectory(const QString &folder, bool showHidden) override
    {
        calls << QStringLiteral("list ") + folder
                + (showHidden ? QStringLiteral(" hidden") : QStringLiteral(" visible"));
        if (duringListing)
            std::exchange(duringListing, nullptr)();
        if (const auto error = listErrors.constFind(folder); error != listErrors.cend())
            throw *error;
        QList<FileItem> items = folders.value(folder);
        if (!showHidden)
            items.removeIf(
                [](const FileItem &item) { return item.name.startsWith(QLatin1Char('.')); });
        return items;
    }
    QString rename(const QString &item, const QString &newName) override
    {
        calls << QStringLiteral("rename ") + item + QLatin1Char(' ') + newName;
        return item;
    }
    void moveToTrash(const QStringList &paths) override
    {
        calls << QStringLiteral("trash ") + paths.join(QLatin1Char(' '));
    }
    QList<PathMapping> move(const QList<TransferOperation> &) override
    {
        calls << QStringLiteral("move");
        return {};
    }
    void copy(const QList<TransferOperation> &) override { calls << QStringLiteral("copy"); }
    void createFile(const QString &path) override { calls << QStringLiteral("createFile ") + path; }
    void createFolder(const QString &path) override
    {
        calls << QStringLiteral("createFolder ") + path;
    }
    void batchRename(const QList<PathMapping> &) override
    {
        calls << QStringLiteral("batchRename");
    }
};
