#include "services/files/ItemMover.h"

#include "model/basics/UuidSource.h"
#include "model/files/PathMapping.h"
#include "model/files/Paths.h"
#include "platform/files/FileOps.h"
#include "platform/files/SysError.h"
#include "platform/files/TemporaryName.h"

#include <cerrno>

ItemMover::ItemMover(FileOps &ops, UuidSource &uuids)
    : m_ops(ops)
    , m_uuids(uuids)
{ }

void ItemMover::move(const QString &from, const QString &to, const HiddenNames &names,
                     const std::function<void()> &arrived)
{
    try {
        m_ops.renameNoReplace(from, to);
        if (arrived)
            arrived();
        return;
    } catch (const SysError &error) {
        if (error.code != EXDEV)
            throw;
    }

    m_ops.copyTree(from, to, names.temporary);
    // Set aside first: a removal that stops part-way must never leave a
    // half-emptied folder under the item's own name.
    const QString aside = names.aside.isEmpty() ? asideName(from) : names.aside;
    try {
        m_ops.renameNoReplace(from, aside);
    } catch (const SysError &) {
        removeQuietly(to);  // The source is untouched; drop the copy.
        throw;
    }
    try {
        m_ops.removeTree(aside);
    } catch (const SysError &) {
        // Part of the source may be gone; the copy at `to` is whole. Bring it
        // back under the source's name, then clear the copy and the remnant.
        try {
            m_ops.copyTree(to, from, names.returning);
        } catch (const SysError &) {
            if (arrived)
                arrived();  // The item now lives at `to` only.
            throw;
        }
        removeQuietly(to);
        removeQuietly(aside);
        throw;
    }
    if (arrived)
        arrived();
}

void ItemMover::removeQuietly(const QString &path)
{
    try {
        m_ops.removeTree(path);
    } catch (const SysError &) {
        // A leftover duplicate loses nothing; the first error is the one to report.
    }
}

QString ItemMover::asideName(const QString &path) const
{
    const QString folder = parentPath(path).value_or(QStringLiteral("/"));
    return appendingPathComponent(folder,
                                  temporaryItemName(lastPathComponent(path),
                                                    uuidText(m_uuids.make()),
                                                    TemporaryVisibility::hidden));
}
