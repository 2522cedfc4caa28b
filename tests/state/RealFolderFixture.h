#pragma once

#include "NavigatorFixture.h"

#include "model/basics/UuidSource.h"
#include "platform/files/LinuxFileOps.h"
#include "platform/files/Trash.h"
#include "services/files/DefaultFileSystemService.h"

#include <atomic>
#include <future>
#include <optional>

// A file-system service that counts the whole folders it lists and the
// entries it looks at one by one, and hands every call on.
class CountingFileSystem final : public FileSystemService {
public:
    explicit CountingFileSystem(FileSystemService &service)
        : m_service(service)
    { }

    std::atomic<int> listings = 0;
    std::atomic<int> entryLookups = 0;
    // When set, a look at single entries waits for it once counted.
    std::optional<std::shared_future<void>> entryGate;

    QList<FileItem> listDirectory(const QString &folder, bool showHidden) override
    {
        ++listings;
        return m_service.listDirectory(folder, showHidden);
    }
    QList<FileItem> listEntries(const QString &folder, const QStringList &names,
                                bool showHidden) override
    {
        ++entryLookups;
        if (entryGate)
            entryGate->wait();
        return m_service.listEntries(folder, names, showHidden);
    }
    QString rename(const QString &item, const QString &newName) override
    {
        return m_service.rename(item, newName);
    }
    void moveToTrash(const QStringList &paths) override { m_service.moveToTrash(paths); }
    QList<PathMapping> move(const QList<TransferOperation> &operations) override
    {
        return m_service.move(operations);
    }
    void copy(const QList<TransferOperation> &operations) override { m_service.copy(operations); }
    void createFile(const QString &path) override { m_service.createFile(path); }
    void createFolder(const QString &path) override { m_service.createFolder(path); }
    void batchRename(const QList<PathMapping> &plan) override { m_service.batchRename(plan); }

private:
    FileSystemService &m_service;
};

// The navigator over the real file-system service on a temporary tree.
class RealFolder : public NavigatorTest {
protected:
    std::unique_ptr<Trash> trash = makeSystemTrash();
    LinuxFileOps ops {*trash};
    RandomUuidSource uuids;
    DefaultFileSystemService service {ops, uuids};
    CountingFileSystem counted {service};

    std::unique_ptr<Navigator> navigatorAt(const QString &folder)
    {
        withStores = true;
        return std::make_unique<Navigator>(folder, counted, opener, clipboard, &folderSettings,
                                           &visits, &viewOptions);
    }
};
