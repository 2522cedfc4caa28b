#pragma once

#include <QString>

// What the index knows of the mounted volumes: which ones are backups (a
// verdict cached per volume until it is forgotten) and which ones are local
// enough to walk. GUI thread.
class VolumeVerdicts {
public:
    virtual ~VolumeVerdicts() = default;

    // Forgets every backup verdict, so that the roots asked for next are
    // judged afresh (at the start of every crawl of the roots).
    virtual void forgetAllBackupVerdicts() = 0;
    // Forgets whether the volume at `volumePath` was judged to be a backup
    // (when it is mounted or unmounted).
    virtual void forgetBackupVerdict(const QString &volumePath) = 0;
    // Whether the file system mounted at `path` is local, so walking it is
    // safe and cheap.
    virtual bool isIndexableVolume(const QString &path) = 0;
};
