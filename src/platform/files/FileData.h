#pragma once

#include <QByteArray>

#include <sys/stat.h>
#include <sys/types.h>

#include <vector>

// Copies the contents of files as `cp` does, and as fast. The file system is
// first asked to share the blocks (a reflink, on btrfs, XFS and the like);
// otherwise the data is copied with copy_file_range (which lets the file
// system copy without passing the bytes through this process) or, where that
// is not offered, with reads and writes. Holes stay holes.
//
// One copier serves one copy of a tree: it remembers the source devices whose
// files cannot be shared or range-copied into the destination, so a tree of
// many small files asks once per device rather than once per file, and it
// keeps its read buffer from file to file.
class FileDataCopier {
public:
    // The calls that may be refused, replaceable so tests can refuse them.
    // Same contracts as ioctl(to, FICLONE, from) and copy_file_range(2) with
    // no flags.
    struct Calls {
        int (*clone)(int to, int from);
        ssize_t (*copyRange)(int from, off_t *fromOffset, int to, off_t *toOffset, size_t length);
    };
    static Calls systemCalls();

    explicit FileDataCopier(Calls calls = systemCalls());

    // Copies the first `status.st_size` bytes of the open file `from`, whose
    // status is `status`, into the empty open file `to`, which ends at that
    // size. Throws SysError naming `path` (the source).
    void copy(int from, int to, const struct stat &status, const QByteArray &path);

private:
    off_t copyRange(int from, int to, off_t offset, off_t length, const struct stat &status,
                    const QByteArray &path);
    ssize_t readChunk(int from, off_t offset, off_t length, const QByteArray &path);
    void writeChunk(int to, off_t offset, ssize_t length, const QByteArray &path);

    Calls m_calls;
    std::vector<dev_t> m_noClone;  // source devices
    std::vector<dev_t> m_noRangeCopy;
    QByteArray m_buffer;
};
