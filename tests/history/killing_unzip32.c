// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

/* The archiver library with a kill around its extractions: it hands every
 * call to the real library (KILLING_REAL_LIBRARY) and, for -x, SIGKILLs the
 * whole process at KILLING_AT: "before" the library is called, "during" its
 * writing (as soon as a file appears in KILLING_WATCH, the destination
 * folder), or "after" it returned, as a power cut or kill -9 would. */
#include <dlfcn.h>
#include <pthread.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <sys/inotify.h>
#include <unistd.h>

#define EXPORT __attribute__((visibility("default")))

typedef int (*UnZipProc)(void*, const char*, char*, unsigned long);
typedef int (*GetRunningProc)(void);
typedef int (*CheckArchiveProc)(const char*, int);

static void* real(const char* name) {
    static void* library;
    if (!library)
        library = dlopen(getenv("KILLING_REAL_LIBRARY"), RTLD_NOW);
    if (!library)
        abort();
    return dlsym(library, name);
}

static int isAt(const char* point) {
    const char* at = getenv("KILLING_AT");
    return at && strcmp(at, point) == 0;
}

static void* killOnFirstEvent(void* inotifyFd) {
    char events[4096];
    if (read((int)(long)inotifyFd, events, sizeof events) > 0)
        kill(getpid(), SIGKILL);
    return NULL;
}

/* dlsym gives an object pointer; POSIX's way to a function pointer. */
#define RESOLVE(type, name, into) \
    type into;                    \
    *(void**)(&into) = real(name)

EXPORT int UnZipGetRunning(void) {
    RESOLVE(GetRunningProc, "UnZipGetRunning", proc);
    return proc();
}

EXPORT int UnZipCheckArchive(const char* path, int mode) {
    RESOLVE(CheckArchiveProc, "UnZipCheckArchive", proc);
    return proc(path, mode);
}

EXPORT int UnZip(void* window, const char* command, char* output, unsigned long size) {
    const int extraction = strncmp(command, "-x ", 3) == 0;
    if (extraction && isAt("before"))
        kill(getpid(), SIGKILL);
    if (extraction && isAt("during")) {
        const int fd = inotify_init1(IN_CLOEXEC);
        pthread_t watcher;
        if (fd < 0 || inotify_add_watch(fd, getenv("KILLING_WATCH"), IN_CREATE) < 0 ||
            pthread_create(&watcher, NULL, killOnFirstEvent, (void*)(long)fd) != 0)
            abort();
    }
    RESOLVE(UnZipProc, "UnZip", proc);
    const int result = proc(window, command, output, size);
    if (extraction && (isAt("after") || isAt("during")))
        kill(getpid(), SIGKILL);
    return result;
}
