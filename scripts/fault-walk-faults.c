// Faults that scripts/fault-walk brings into the real program, loaded with
// LD_PRELOAD. Each is asked for by a variable of the environment:
//   FAIL_JOURNAL_AFTER=N  the flushes of the operation journal's files after
//                         the Nth fail (EIO), as on a failing disk;
//   KILL_JOURNAL_AT=N     the process is killed right after its Nth flush of
//                         a journal file (what it wrote stays, as after a
//                         kill -9);
//   KILL_AFTER_TRASH=N    the process is killed right after its Nth move of
//                         an item into a Trash;
//   KILL_REMOVING=PART    the process is killed right before its Nth removal
//   KILL_REMOVING_AT=N    (1 without it) of an entry whose path holds PART.
// With FAULT_REPORT=FILE, each fault is appended to FILE as a line before it
// takes effect, so that a walk can tell a fault that happened from one that
// was never reached (a check of what is left on the disk would pass as well
// when the operation never ran):
//   journal flush N failed: PATH
//   killed after journal flush N: PATH
//   killed after trash move N: PATH
//   killed before removal N: PATH
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

// The path of the folder or file open at `fd`, in `path`; empty when unknown.
static void pathOf(int fd, char *path, size_t size)
{
    char link[64];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, path, size - 1);
    path[n > 0 ? n : 0] = 0;
}

// Whether the folder or file open at `fd` has a path holding `part`.
static int pathHolds(int fd, const char *part)
{
    char path[4096];
    pathOf(fd, path, sizeof path);
    return strstr(path, part) != NULL;
}

static int counted(const char *variable)
{
    const char *value = getenv(variable);
    return value ? atoi(value) : -1;
}

// Appends a line to the report. The errno of the call that is being faked
// is kept: the program reads it after the call returns.
static void report(const char *format, ...)
{
    const char *file = getenv("FAULT_REPORT");
    if (!file)
        return;
    const int kept = errno;
    char line[8300];
    va_list arguments;
    va_start(arguments, format);
    const int length = vsnprintf(line, sizeof line - 1, format, arguments);
    va_end(arguments);
    const int fd = open(file, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0 && length > 0) {
        const size_t size = (size_t)length < sizeof line - 1 ? (size_t)length : sizeof line - 2;
        line[size] = '\n';
        if (write(fd, line, size + 1) < 0) {
            // Nothing to be done: a walk then finds the fault unreported.
        }
    }
    if (fd >= 0)
        close(fd);
    errno = kept;
}

int fdatasync(int fd)
{
    static int (*real)(int);
    static int flushes;
    if (!real)
        real = (int (*)(int))dlsym(RTLD_NEXT, "fdatasync");
    char path[4096];
    pathOf(fd, path, sizeof path);
    if (!strstr(path, "/marrowlight/operation-"))
        return real(fd);
    ++flushes;
    const int failAfter = counted("FAIL_JOURNAL_AFTER");
    if (failAfter >= 0 && flushes > failAfter) {
        report("journal flush %d failed: %s", flushes, path);
        errno = EIO;
        return -1;
    }
    const int result = real(fd);
    if (flushes == counted("KILL_JOURNAL_AT")) {
        report("killed after journal flush %d: %s", flushes, path);
        kill(getpid(), SIGKILL);
    }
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
        && ++trashes == counted("KILL_AFTER_TRASH")) {
        char folder[4096];
        pathOf(toFolder, folder, sizeof folder);
        report("killed after trash move %d: %s/%s", trashes, folder, to);
        kill(getpid(), SIGKILL);
    }
    return result;
}

int unlinkat(int folder, const char *name, int flags)
{
    static int (*real)(int, const char *, int);
    static int removals;
    if (!real)
        real = (int (*)(int, const char *, int))dlsym(RTLD_NEXT, "unlinkat");
    const char *part = getenv("KILL_REMOVING");
    if (part && *part) {
        char folderPath[4096], path[8200];
        pathOf(folder, folderPath, sizeof folderPath);
        snprintf(path, sizeof path, "%s/%s", folderPath, name);
        const int nth = counted("KILL_REMOVING_AT");
        if (strstr(path, part) && ++removals == (nth > 0 ? nth : 1)) {
            report("killed before removal %d: %s", removals, path);
            kill(getpid(), SIGKILL);
        }
    }
    return real(folder, name, flags);
}
