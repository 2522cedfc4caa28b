#pragma once

#include <QByteArray>

#include <sys/types.h>

// Copies the first `size` bytes of the open file `from` into the empty open
// file `to` as `cp` does, and as fast: the file system is first asked to share
// the blocks (a reflink, on btrfs, XFS and the like); otherwise only the data
// between holes is copied, with copy_file_range (which lets the file system
// copy without passing the bytes through this process) or, where that is not
// offered, reads and writes. Holes stay holes, and `to` ends at `size`. Throws
// SysError naming `path` (the source).
void copyFileData(int from, int to, off_t size, const QByteArray &path);
