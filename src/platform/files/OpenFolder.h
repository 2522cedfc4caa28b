#pragma once

#include "platform/files/Descriptor.h"

#include <QByteArray>

#include <sys/types.h>

// What a walk needs to know of a folder it opened: where it is (to notice a
// mount or a cycle) and when its entries last changed.
struct FolderStatus {
    dev_t device = 0;
    ino_t inode = 0;
    quint64 modifiedNs = 0;  // nanoseconds since the Unix epoch, 0 before it
    quint64 changedNs = 0;  // the status-change time, likewise
};

// A folder opened for listing, or the reason it could not be opened.
//
// A walk opens each folder through its parent (`child`), never by its whole
// path, so a tree deeper than the system's path limit is walked to the end
// and a folder renamed above cannot redirect the walk elsewhere.
class OpenFolder {
public:
    enum class Link { follow, refuse };

    // The folder at `path`. With `Link::refuse` a symbolic link at `path`
    // itself is not followed (the open fails); links further up always are.
    static OpenFolder open(const QByteArray &path, Link link);
    // A folder that could not be opened for the reason `error` (an errno
    // value); tests stand it in for a refusal.
    static OpenFolder failed(int error);

    // The folder `name` directly inside this one; a symbolic link is never
    // followed. `name` is one component, without "/".
    OpenFolder child(const QByteArray &name) const;

    bool isOpen() const { return m_fd.isOpen(); }
    // The errno value of a failed open; 0 when open.
    int error() const { return m_error; }
    // Read once, when opened; meaningful only while open.
    const FolderStatus &status() const { return m_status; }
    // For the platform's own steps on the folder (listing, copying).
    int descriptor() const { return m_fd.get(); }

    // Whether the error means that nothing, or no folder, is there any more
    // (gone, replaced by a file or by a symbolic link): a folder that
    // vanished holds nothing, while any other failure leaves its contents
    // unknown.
    static bool meansGone(int error);

private:
    OpenFolder(Descriptor fd, int error);

    Descriptor m_fd;
    int m_error = 0;
    FolderStatus m_status;
};
