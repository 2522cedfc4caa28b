#pragma once

#include "platform/watching/DirectoryWatcher.h"

#include <QHash>
#include <QStringList>

// Hands out watches the test can fire, and knows which are still open.
class FakeDirectoryWatcher final : public DirectoryWatcher {
public:
    QStringList missing;  // folders that cannot be opened
    QHash<QString, OnChange> open;  // folder -> its callback, while watched

    std::unique_ptr<DirectoryWatch> watch(const QString &folder, OnChange onChange) override
    {
        if (missing.contains(folder))
            return nullptr;
        open.insert(folder, std::move(onChange));
        return std::make_unique<Watch>(*this, folder);
    }

    // By default a change the names cannot describe: the whole folder.
    void fire(const QString &folder, const DirectoryChange &change = {{}, true}) const
    {
        open.value(folder)(change);
    }

private:
    class Watch final : public DirectoryWatch {
    public:
        Watch(FakeDirectoryWatcher &owner, QString folder)
            : m_owner(owner)
            , m_folder(std::move(folder))
        { }
        ~Watch() override { m_owner.open.remove(m_folder); }

    private:
        FakeDirectoryWatcher &m_owner;
        QString m_folder;
    };
};
