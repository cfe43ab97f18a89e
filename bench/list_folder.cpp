// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Reads a folder the way the file list does and prints the names, one a line,
// so that it can be held against `ls -1`.
#include "base/folder_files.h"
#include "base/name_text.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: list_folder FOLDER\n");
        return 2;
    }
    for (const QString& name : ostrilo::listFolderFiles(ostrilo::textFromBytes(argv[1])))
        std::puts(ostrilo::bytesFromText(name).constData());
    return 0;
}
