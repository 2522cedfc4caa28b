#include "platform/files/NoReplaceRename.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>

int renameWithoutReplacing(const char *from, const char *to, RenameAt2Call call)
{
    return renameWithoutReplacingAt(AT_FDCWD, from, AT_FDCWD, to, call);
}

int renameWithoutReplacingAt(int fromFolder, const char *from, int toFolder, const char *to,
                             RenameAt2Call call)
{
    if (!call)
        call = ::renameat2;
    if (call(fromFolder, from, toFolder, to, RENAME_NOREPLACE) == 0)
        return 0;
    const int error = errno;
    if (error != EINVAL && error != ENOSYS && error != EOPNOTSUPP)
        return error;
    // EINVAL is also the answer for a folder moved into itself; the plain
    // rename below gives it again in that case.
    struct stat target { };
    if (::fstatat(toFolder, to, &target, AT_SYMLINK_NOFOLLOW) == 0)
        return EEXIST;
    if (errno != ENOENT)
        return errno;
    return ::renameat(fromFolder, from, toFolder, to) == 0 ? 0 : errno;
}
