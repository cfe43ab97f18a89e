// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

/*
 * libunzip32: Ostrilo's archiver library for zip archives.
 *
 * A plain C interface driven by command texts, safe to call from any thread;
 * calls are served one at a time.
 *
 * Commands (words are separated by spaces; a word is either enclosed in
 * double quotes, between which a space is part of it, or holds no double
 * quote at all; a quote left open or standing inside a word makes the text
 * no command, and a backslash never escapes anything):
 *
 *   -l "ARCHIVE"
 *       Lists the archive. The listing is UTF-8 text, lines ended by LF:
 *         two header lines;
 *         one line per file entry, in archive order:
 *             NAME SIZE YYYY-MM-DD HH:MM CRC
 *           NAME is the entry's listed name (below) and never holds a space
 *           or a double quote;
 *           SIZE is its uncompressed size in bytes, a decimal integer;
 *           CRC is the CRC-32 of its bytes as the central directory gives
 *           it, eight lowercase hexadecimal digits (an extraction checks
 *           the bytes against it);
 *         two footer lines.
 *       Folder entries, symbolic links and other special entries are not
 *       listed.
 *
 *   -x -j "ARCHIVE" "DESTINATION/" NAME
 *       Extracts the entry whose listed name is exactly NAME (no wildcards)
 *       into DESTINATION, which is created if missing. The file written is
 *       the listed name less its folder parts: everything up to the last
 *       "/" or "\" and a drive prefix ("C:") is dropped; a name that is
 *       then empty, "." or ".." is refused. The entry is written to a
 *       temporary file in DESTINATION and renamed over the target only once
 *       its size and CRC are right, so a failure leaves the target as it
 *       was and no temporary file behind. A link standing at the target is
 *       replaced, never followed. The file gets mode 0644 less the umask and
 *       the entry's modification time. On success the output is the written
 *       file's name, as it now stands in DESTINATION, and LF: a caller that
 *       goes on to use the file takes this name, never its own reading of
 *       NAME. An archive that UnZipCheckArchive refuses yields no file.
 *
 *   -n "ARCHIVE" NAME
 *       Names the file that -x -j "ARCHIVE" "DESTINATION/" NAME would
 *       write, and writes nothing: the output is exactly what that
 *       extraction outputs on success, and the result is the error it would
 *       give for the same archive and NAME (UNZIP32_ERROR_ARCHIVE,
 *       _NO_ENTRY, _ENTRY_REFUSED, _METHOD, _CORRUPT: the entry's data is
 *       read through and checked as -x checks it). Only what depends on the
 *       destination (UNZIP32_ERROR_DESTINATION) is left to -x. Both
 *       commands take the name from one rule, so a caller that must know
 *       which file an extraction will replace asks -n first.
 *
 * Listed names are UTF-8. A name that the archive marks as UTF-8, or that is
 * valid UTF-8, is taken as it stands; any other name is decoded from code
 * page 932. Spaces, control characters and double quotes are then written
 * as "_", so that a name is always one word on one line and can always be
 * named in a command, as it stands; the listed name is the name that -x
 * matches ("say "hi".pac" is listed, matched and written as "say__hi_.pac").
 *
 * No two entries of an archive are listed under one name, nor written under
 * one file name, so -x always writes the entry its listing line named and
 * two extractions never leave one file. When entries would share a listed
 * name ("my dog.pac" and "my_dog.pac", or a name given twice) or a file name
 * ("x/s.pac" and "y/s.pac"), the first in archive order keeps it and each
 * later one is listed with "~2", "~3", ... before its extension
 * ("my_dog~2.pac", "y/s~2.pac"), skipping names and file names other
 * entries have; that entry is then written under its listed name
 * ("s~2.pac").
 *
 * The archive last opened is kept for the next call on the same file (same
 * path, device, inode, size, modification and change time), so that a
 * check, a listing and a series of extractions read its central directory
 * once; a changed or replaced file is opened afresh. -x and -n read the
 * entry's central record and local header again and refuse the archive
 * (UNZIP32_ERROR_ARCHIVE) when they are not the ones checked. It is released
 * when the library is unloaded. A caller that must extract exactly the file
 * it checked holds it open, names it by its descriptor (/proc/self/fd/N) so
 * that a file renamed over its path is never read, and compares the file's
 * size and times itself before each extraction: this library checks a
 * changed file afresh rather than refusing it.
 */
#ifndef OSTRILO_UNZIP32_H
#define OSTRILO_UNZIP32_H

#if defined(__GNUC__)
#define UNZIP32_EXPORT __attribute__((visibility("default")))
#else
#define UNZIP32_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

#define UNZIP32_OK 0
/* The listing did not fit; the output holds the lines that did. */
#define UNZIP32_ERROR_OUTPUT_TOO_SMALL 1
/* The command text is not one of the commands above. */
#define UNZIP32_ERROR_COMMAND 2
/* The archive cannot be opened as a zip archive, or is damaged: no central
 * directory is the one libzip reads, a local header disagrees with its
 * central record, entries overlap, data runs past its room, or the file
 * changed since it was checked. */
#define UNZIP32_ERROR_ARCHIVE 3
/* No listed entry has that name. */
#define UNZIP32_ERROR_NO_ENTRY 4
/* The entry cannot be extracted safely: its name, or it is encrypted. */
#define UNZIP32_ERROR_ENTRY_REFUSED 5
/* The entry's data is damaged: bad CRC, wrong size, cut short. */
#define UNZIP32_ERROR_CORRUPT 6
/* The destination or the file in it cannot be created or written. */
#define UNZIP32_ERROR_DESTINATION 7
/* The entry is compressed in a method the library does not decode. Stored,
 * deflated and bzip2 entries decode; LZMA, xz, zstd, PPMd and the rest do
 * not with Debian 12's libzip. */
#define UNZIP32_ERROR_METHOD 8

/* Non-zero while any call of this library is under way in the process. */
UNZIP32_EXPORT int UnZipGetRunning(void);

/* Non-zero when PATH (optionally enclosed in double quotes) is a regular
 * file (anything else, a FIFO or a device included, is refused without
 * waiting on it, here and in every command) and a zip archive whose central
 * directory is that of the last end record whose directory libzip, shown
 * that end record alone, reads record by record as the checks read it (local
 * header offsets included), whose local headers agree with the central
 * directory on signature, name, method and place (data descriptors are
 * welcome), whose entries' data do not overlap one another or run past their
 * room, and whose sizes the file can hold; 0 for anything else. MODE is
 * accepted for compatibility and not used. */
UNZIP32_EXPORT int UnZipCheckArchive(const char* path, int mode);

/* Runs COMMAND. WINDOW is not used. Leaves a zero-terminated text in OUTPUT,
 * never writing more than SIZE bytes (terminator included); with SIZE 0
 * nothing is written. Returns UNZIP32_OK or one of the errors above. */
UNZIP32_EXPORT int UnZip(void* window, const char* command, char* output, unsigned long size);

#ifdef __cplusplus
}
#endif

#endif
