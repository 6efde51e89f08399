// Loaded into kuvhost by LD_PRELOAD, stops it at one call so that a test can act at that
// moment, as an interrupt would come:
//   KUV_STOP_AT=create:N   just after the Nth file made where nothing had its name (O_EXCL)
//   KUV_STOP_AT=link:N     just before the Nth hard link
//   KUV_STOP_AT=rename:N   just before the Nth rename
// There it makes the file "stopped" in the folder KUV_STOP_FOLDER and waits until the test
// makes "go" beside it (or two minutes have passed). KUV_REFUSE_HARD_LINKS makes every hard
// link fail as on a file system that has none.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

typedef int OpenCall(const char*, int, ...);

static OpenCall* realOpen(void) {
    static OpenCall* call;
    if (!call) call = (OpenCall*)dlsym(RTLD_NEXT, "open");
    return call;
}

static void stopIfAt(const char* call, int* count) {
    const char* at = getenv("KUV_STOP_AT");
    const char* folder = getenv("KUV_STOP_FOLDER");
    const size_t length = strlen(call);
    if (!at || !folder || strncmp(at, call, length) != 0 || at[length] != ':') return;
    if (++*count != atoi(at + length + 1)) return;
    const int saved = errno;
    char stopped[4096], go[4096];
    snprintf(stopped, sizeof stopped, "%s/stopped", folder);
    snprintf(go, sizeof go, "%s/go", folder);
    const int marker = realOpen()(stopped, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (marker >= 0) close(marker);
    const struct timespec pause = {0, 1000000};
    for (int waited = 0; waited < 120000 && access(go, F_OK) != 0; ++waited) nanosleep(&pause, NULL);
    errno = saved;
}

static int creates, links, renames;

static int openAndStop(const char* path, int flags, va_list rest) {
    const mode_t mode = (flags & O_CREAT) ? (mode_t)va_arg(rest, int) : 0;
    const int descriptor = realOpen()(path, flags, mode);
    if (descriptor >= 0 && (flags & O_CREAT) && (flags & O_EXCL)) stopIfAt("create", &creates);
    return descriptor;
}

int open(const char* path, int flags, ...) {
    va_list rest;
    va_start(rest, flags);
    const int descriptor = openAndStop(path, flags, rest);
    va_end(rest);
    return descriptor;
}

int open64(const char* path, int flags, ...) {
    va_list rest;
    va_start(rest, flags);
    const int descriptor = openAndStop(path, flags | O_LARGEFILE, rest);
    va_end(rest);
    return descriptor;
}

int link(const char* from, const char* to) {
    if (getenv("KUV_REFUSE_HARD_LINKS")) {
        errno = EPERM;
        return -1;
    }
    stopIfAt("link", &links);
    static int (*call)(const char*, const char*);
    if (!call) call = (int (*)(const char*, const char*))dlsym(RTLD_NEXT, "link");
    return call(from, to);
}

int rename(const char* from, const char* to) {
    stopIfAt("rename", &renames);
    static int (*call)(const char*, const char*);
    if (!call) call = (int (*)(const char*, const char*))dlsym(RTLD_NEXT, "rename");
    return call(from, to);
}
