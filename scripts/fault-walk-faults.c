// Faults that scripts/fault-walk brings into the real program, loaded with
// LD_PRELOAD. Each is asked for by a variable of the environment:
//   FAIL_JOURNAL_AFTER=N  the flushes of the operation journal's files after
//                         the Nth fail (EIO), as on a failing disk;
//   KILL_JOURNAL_AT=N     the process is killed right after its Nth flush of
//                         a journal file (what it wrote stays, as after a
//                         kill -9);
//   KILL_AFTER_TRASH=N    the process is killed right after its Nth move of
//                         an item into a Trash.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

// Whether the folder or file open at `fd` has a path holding `part`.
static int pathHolds(int fd, const char *part)
{
    char link[64], target[4096];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, target, sizeof target - 1);
    if (n <= 0)
        return 0;
    target[n] = 0;
    return strstr(target, part) != NULL;
}

static int counted(const char *variable)
{
    const char *value = getenv(variable);
    return value ? atoi(value) : -1;
}

int fdatasync(int fd)
{
    static int (*real)(int);
    static int flushes;
    if (!real)
        real = (int (*)(int))dlsym(RTLD_NEXT, "fdatasync");
    if (!pathHolds(fd, "/marrowlight/operation-"))
        return real(fd);
    ++flushes;
    const int failAfter = counted("FAIL_JOURNAL_AFTER");
    if (failAfter >= 0 && flushes > failAfter) {
        errno = EIO;
        return -1;
    }
    const int result = real(fd);
    if (flushes == counted("KILL_JOURNAL_AT"))
        kill(getpid(), SIGKILL);
    return result;
}

int renameat2(int fromFolder, const char *from, int toFolder, const char *to, unsigned flags)
{
    static int (*real)(int, const char *, int, const char *, unsigned);
    static int trashes;
    if (!real)
        real = (int (*)(int, const char *, int, const char *, unsigned))dlsym(RTLD_NEXT,
                                                                            "renameat2");
    const int result = real(fromFolder, from, toFolder, to, flags);
    if (result == 0 && pathHolds(toFolder, "/Trash/files")
        && ++trashes == counted("KILL_AFTER_TRASH"))
        kill(getpid(), SIGKILL);
    return result;
}
