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
    //
    // The hidden names it may use can be given (so a journal can hold them
    // before they exist); an empty one is made fresh.
    struct HiddenNames {
        QString temporary;  // the copy's, beside `to`
        QString aside;  // the source's, beside `from`
        QString returning;  // a copy brought back to `from`, beside it
    };
    void move(const QString &from, const QString &to, const HiddenNames &names = {},
              const std::function<void()> &arrived = {});

    // A fresh hidden name beside `path`, made from its name.
    QString asideName(const QString &path) const;

private:
    void removeQuietly(const QString &path);

    FileOps &m_ops;
    UuidSource &m_uuids;
};
