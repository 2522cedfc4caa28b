#pragma once

// renameat2(2) as a plain function pointer, so tests can stand in a file
// system that refuses RENAME_NOREPLACE.
using RenameAt2Call = int (*)(int olddirfd, const char *oldpath, int newdirfd, const char *newpath,
                              unsigned int flags);

// Renames `from` to `to` without ever replacing an item at `to`. Returns 0 or
// the errno value (EEXIST when `to` is taken).
//
// Some file systems (older NFS, some FUSE mounts) refuse RENAME_NOREPLACE;
// there the target is checked with lstat(2) first and a plain rename(2)
// follows. That leaves a short window in which another program could create
// `to`; it is the best such a file system allows.
int renameWithoutReplacing(const char *from, const char *to, RenameAt2Call call = nullptr);

// The same with each name relative to a folder descriptor (AT_FDCWD for the
// working folder), so a folder checked once cannot be swapped for another.
int renameWithoutReplacingAt(int fromFolder, const char *from, int toFolder, const char *to,
                             RenameAt2Call call = nullptr);
