/*
 * Shared setup for the navigator tests. It provides recording doubles for file opening, the
 * clipboard and visit history, helpers that build FileItem listings for a fake file system, and
 * NavigatorTest, which owns every dependency a Navigator takes. Tests fill fileSystem.folders,
 * call makeNavigator or loaded, and reload to list. The stores are passed only when withStores is
 * set before makeNavigator; otherwise the navigator receives null pointers for them. useTags, at
 * and paths shorten tag setup and path building.
 */
#pragma once

#include "model/lists/VisitRecording.h"
#include "services/desktop/Clipboard.h"
#include "services/desktop/FileOpener.h"
#include "services/stores/FolderSettingsStore.h"
#include "state/app/ViewOptionsStore.h"
#include "state/navigation/Navigator.h"
#include "support/FakeFileSystemService.h"
#include "support/FakePersistenceService.h"
#include "support/ManualScheduler.h"
#include "support/TempTree.h"

#include <QDateTime>
#include <QSettings>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

class RecordingFileOpener final : public FileOpener {
public:
    // Every path open was asked for, in call order.
    QStringList opened;
    // What every open answers; a failure still records the path.
    std::optional<FileOpenFailure> failure;
    void open(const QString &path, NotOpened notOpened) override
    {
        opened << path;
        // A set failure is reported through the callback after the path is recorded, so tests see
        // both.
        if (failure)
            notOpened(*failure);
    }
};

class RecordingClipboard final : public Clipboard {
public:
    QStringList copied;
    void copy(const QString &text) override { copied << text; }
};

class RecordingVisits final : public VisitRecording {
public:
    QStringList visits;
    void recordVisit(const QString &folder) override { visits << folder; }
};

// A file of `folder`; a name ending in "/" makes a folder.
inline FileItem item(const QString &folder, QString name, std::optional<qint64> size = 1,
                     std::optional<qint64> secondsSinceEpoch = std::nullopt, QString kind = {})
{
    FileItem entry;
    entry.isDirectory = name.endsWith(QLatin1Char('/'));
    if (entry.isDirectory)
        name.chop(1);
    entry.name = name;
    // The root adds no second slash: folder / with name x gives /x, folder /f gives /f/x.
    entry.url = (folder == QLatin1String("/") ? QString() : folder) + QLatin1Char('/') + name;
    // Folders never carry a size, whatever is passed.
    entry.size = entry.isDirectory ? std::nullopt : size;
    if (secondsSinceEpoch)
        entry.modificationDate = QDateTime::fromSecsSinceEpoch(*secondsSinceEpoch, Qt::UTC);
    // An empty kind falls back to Folder or File.
    entry.kind = !kind.isEmpty() ? kind
        : entry.isDirectory      ? QStringLiteral("Folder")
                                 : QStringLiteral("File");
    return entry;
}

inline QList<FileItem> items(const QString &folder, const QStringList &names)
{
    QList<FileItem> list;
    // Each item gets the default size 1 and no modification date.
    for (const QString &name : names)
        list << item(folder, name);
    return list;
}

inline QStringList namesOf(const QList<FileItem> &list)
{
    QStringList names;
    for (const FileItem &entry : list)
        names << entry.name;
    return names;
}

// Navigators over a fake file system; with `withStores` they share a real
// folder-settings store (saving to memory) and view-options store.
class NavigatorTest : public testing::Test {
protected:
    FakeFileSystemService fileSystem;
    RecordingFileOpener opener;
    RecordingClipboard clipboard;
    RecordingVisits visits;

    TempTree settingsFolder;
    // The defaults file sits in the test's temporary folder, so view options are written there.
    QSettings defaults {settingsFolder.path("defaults.ini"), QSettings::IniFormat};
    ViewOptionsStore viewOptions {defaults};
    FakePersistenceService persistence;
    ManualScheduler scheduler;
    FolderSettingsStore folderSettings {persistence, scheduler};
    // Read by makeNavigator at construction; setting it later does not change navigators already
    // made.
    bool withStores = false;

    std::unique_ptr<Navigator> makeNavigator(const QString &folder)
    {
        // The visit recorder is always passed; the folder-settings and view-options stores only
        // with withStores.
        return std::make_unique<Navigator>(folder, fileSystem, opener, clipboard,
                                           withStores ? &folderSettings : nullptr, &visits,
                                           withStores ? &viewOptions : nullptr);
    }

    void setViewOptions(GroupKey group, SortKey key = SortKey::name,
                        SortDirection direction = SortDirection::ascending)
    {
        // Replaces the whole option set in the store, which attached navigators follow.
        viewOptions.setOptions({group, key, direction, 1});
    }

    // /f holds a b c d e (files, in that listing order) and the folder sub/.
    std::unique_ptr<Navigator> loaded(const QStringList &names = {"a", "b", "c", "d", "e"})
    {
        // Replaces any listing already set for /f; every item gets size 1.
        fileSystem.folders.insert(QStringLiteral("/f"), items(QStringLiteral("/f"), names));
        auto navigator = makeNavigator(QStringLiteral("/f"));
        navigator->reload();
        return navigator;
    }
};

// Groups `navigator` by the tags of `lookup` (asked for afresh on each use)
// and the palette `palette`.
inline void useTags(Navigator &navigator, const std::function<ViewSelection::TagLookup()> &lookup,
                    const QStringList &palette)
{
    // The palette is copied into the callback, so later changes to the caller's list don't show,
    // while the lookup function is called again on each use.
    navigator.view().setTagContext({lookup, [palette] { return palette; }});
}

inline QString at(const char *name)
{
    return QStringLiteral("/f/") + QString::fromUtf8(name);
}

inline QSet<QString> paths(std::initializer_list<const char *> names)
{
    QSet<QString> set;
    for (const char *name : names)
        set.insert(at(name));
    return set;
}
