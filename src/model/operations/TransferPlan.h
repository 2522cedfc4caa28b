#pragma once

#include "model/files/PathMapping.h"
#include "model/operations/ConflictResolution.h"
#include "model/operations/TransferOperation.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// What a move or copy into one folder will do: one operation per source that
// goes ahead, and at the same position the mapping of its old path to its new
// one.
struct TransferPlan {
    QList<TransferOperation> operations;
    QList<PathMapping> mappings;

    friend bool operator==(const TransferPlan &, const TransferPlan &) = default;
};

// Plans moving or copying `sources` (absolute paths, in order) into
// `destinationFolder`. A source whose name is not among `existingNames` goes
// in under its own name. The clashing sources take the `resolutions` by
// position, in source order (the order conflictingSources gives): skip leaves
// the source out, overwrite replaces the existing item, rename(to) uses that
// name instead. A clashing source without an answer is left out. Names are
// compared canonically and case-sensitively; a rename-to name is not checked
// against the existing names (the transfer itself refuses to replace).
//
// Throws TransferError::failed(source name, reason) when an answer that would
// be used renames to an empty name, one containing "/" or NUL, or "." or "..":
// such a destination would lie outside the destination folder or be the
// folder itself. Nothing has been touched when it throws.
TransferPlan planTransfer(const QStringList &sources, const QString &destinationFolder,
                          const QSet<QString> &existingNames,
                          const QList<ConflictResolution> &resolutions);

// The sources whose names are among `existingNames`, in source order.
QStringList conflictingSources(const QStringList &sources, const QSet<QString> &existingNames);

// The first of `sources` that `destinationFolder` is, or lies inside: moving
// or copying it there would put a folder into its own subtree (a recursive
// copy would never end). Standardized paths, compared exactly.
std::optional<QString> sourceHoldingDestination(const QStringList &sources,
                                                const QString &destinationFolder);
