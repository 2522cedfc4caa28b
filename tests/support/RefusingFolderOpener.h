#pragma once

#include "platform/files/Subfolders.h"

#include <QString>

// Opens folders as a walk does, except the one at `refused`, which fails with
// `error`. Root reads every folder, so a refusal is injected, never staged.
inline auto refusingFolderOpener(QString refused, int error)
{
    return [refused = std::move(refused), error](const OpenFolder *parent, const QByteArray &name,
                                                 const QString &path) {
        return path == refused ? OpenFolder::failed(error) : openWalkedFolder(parent, name);
    };
}
