// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

/* A stand-in for the archiver library that the tests script through the
 * environment: STANDIN_BUSY (non-zero: busy), STANDIN_LISTING (the listing
 * text), STANDIN_EXTRACT_RESULT (the result of -x; 0 writes nothing either)
 * STANDIN_LOG (a file that receives one line per call) and STANDIN_SIZE_LOG
 * (a file that receives the output size of each listing) and
 * STANDIN_CHANGE_ON_EXTRACT (a file that -x appends a byte to, as another
 * program changing the archive during the call would). A listing that does
 * not fit is cut and answered as the real library answers it. Built once with
 * all three entry points and once without UnZipCheckArchive. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define EXPORT __attribute__((visibility("default")))

static void logCall(const char* what, const char* text) {
    const char* path = getenv("STANDIN_LOG");
    FILE* log = path ? fopen(path, "a") : NULL;
    if (log) {
        fprintf(log, "%s %s\n", what, text ? text : "");
        fclose(log);
    }
}

static int envNumber(const char* name, int fallback) {
    const char* value = getenv(name);
    return value ? atoi(value) : fallback;
}

EXPORT int UnZipGetRunning(void) {
    logCall("running", "");
    return envNumber("STANDIN_BUSY", 0);
}

#ifndef STANDIN_LACKS_CHECK
EXPORT int UnZipCheckArchive(const char* path, int mode) {
    (void)mode;
    logCall("check", path);
    return strstr(path, "refused") == NULL;
}
#endif

EXPORT int UnZip(void* window, const char* command, char* output, unsigned long size) {
    (void)window;
    logCall("unzip", command);
    const int list = strncmp(command, "-l ", 3) == 0;
    const char* text = list ? getenv("STANDIN_LISTING") : "";
    if (!text)
        text = "";
    if (list) {
        const char* path = getenv("STANDIN_SIZE_LOG");
        FILE* log = path ? fopen(path, "a") : NULL;
        if (log) {
            fprintf(log, "%lu\n", size);
            fclose(log);
        }
    }
    if (size > 0) {
        strncpy(output, text, size - 1);
        output[size - 1] = '\0';
    }
    if (list && strlen(text) >= size)
        return 1; /* the output was too small */
    if (strncmp(command, "-x ", 3) != 0)
        return 0;
    const char* changed = getenv("STANDIN_CHANGE_ON_EXTRACT");
    FILE* file = changed ? fopen(changed, "a") : NULL;
    if (file) {
        fputc('!', file);
        fclose(file);
    }
    return envNumber("STANDIN_EXTRACT_RESULT", 1);
}
