#pragma once

#include <QString>

#include <functional>

class FileOps;
class UuidSource;

// Moves one item without ever replacing another, within a file system or
// across file systems.
class ItemMover {
public:
    ItemMover(FileOps &ops, UuidSource &uuids);

    // Within a file system: one rename. Across file systems (EXDEV): the item
    // is copied to `to` (it appears there whole or not at all), the source is
    // set aside under a hidden name in its folder, and that is removed.
    //
    // `arrived` is called once the item is whole at `to` and gone from `from`.
    // Throws SysError, and then the item is back at `from`, with one
    // exception: when the source cannot be removed and the copy cannot be
    // brought back either, `arrived` has been called (the item lives at `to`)
    // before the error is thrown. A remnant that cannot be removed stays
    // behind under a hidden name.
    void move(const QString &from, const QString &to, const std::function<void()> &arrived = {});

private:
    QString asideName(const QString &path) const;
    void removeQuietly(const QString &path);

    FileOps &m_ops;
    UuidSource &m_uuids;
};
