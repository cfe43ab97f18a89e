// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "archiver/zip_fixtures.h"

#include "base/name_text.h"
#include "unzip32.h"

#include <QFile>
#include <QProcess>
#include <QtEndian>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <zip.h>
#include <zlib.h>

namespace ostrilo::test {
namespace {

// Fixture paths may carry bytes that are not UTF-8 (see name_text.h).
std::filesystem::path diskPath(const QString& path) {
    // On POSIX a path built from a std::string takes its bytes unchanged, so a name that is not
    // UTF-8 still reaches the file system as it was.
    return bytesFromText(path).toStdString();
}

// Zip header fields are little-endian whatever the host: 0x031E is appended as 1E 03.
void append16(QByteArray& bytes, quint16 value) {
    char field[2];
    qToLittleEndian(value, field);
    bytes.append(field, sizeof field);
}

void append32(QByteArray& bytes, quint32 value) {
    char field[4];
    qToLittleEndian(value, field);
    bytes.append(field, sizeof field);
}

} // namespace

Answer unzip(const QByteArray& command, unsigned long size) {
    // One zero byte more than UnZip is told of: even output that fills all `size` bytes still ends
    // in a terminator for the read below.
    QByteArray output(static_cast<qsizetype>(size) + 1, '\0');
    const int code = UnZip(nullptr, command.constData(), output.data(), size);
    // Copies up to the first zero byte, which drops the unused rest of the buffer.
    return {code, QByteArray(output.constData())};
}

QByteArray quoted(const QString& path) {
    return '"' + QFile::encodeName(path) + '"';
}

// The plain zip checksum, started from 0; empty data gives 0.
quint32 crcOf(const QByteArray& data) {
    return static_cast<quint32>(
        ::crc32(0, reinterpret_cast<const Bytef*>(data.constData()), static_cast<uInt>(data.size())));
}

// The fixed part is 30 bytes, so a 5-byte name with 2 bytes of data makes 37. Tests that lay out
// several entries add up these lengths to get each `localOffset` and the directory's offset.
QByteArray localEntry(const QByteArray& name, const QByteArray& data) {
    QByteArray bytes("PK\x03\x04", 4);
    append16(bytes, 10); // version needed
    append16(bytes, 0);  // flags
    append16(bytes, 0);  // stored
    append32(bytes, 0);  // time and date
    append32(bytes, crcOf(data));
    // Compressed size, then uncompressed size: equal because the data is stored.
    append32(bytes, static_cast<quint32>(data.size()));
    append32(bytes, static_cast<quint32>(data.size()));
    append16(bytes, static_cast<quint16>(name.size()));
    append16(bytes, 0); // extra field
    return bytes + name + data;
}

// The fixed part is 46 bytes, then the name; a 5-byte name makes 51. Name and data should be those
// given to localEntry, or the two headers disagree on checksum, sizes or name.
QByteArray centralRecord(const QByteArray& name, const QByteArray& data, quint32 localOffset) {
    QByteArray bytes("PK\x01\x02", 4);
    append16(bytes, 0x031E); // made on Unix
    append16(bytes, 10);
    append16(bytes, 0);
    append16(bytes, 0);
    append32(bytes, 0);
    append32(bytes, crcOf(data));
    append32(bytes, static_cast<quint32>(data.size()));
    append32(bytes, static_cast<quint32>(data.size()));
    append16(bytes, static_cast<quint16>(name.size()));
    append16(bytes, 0); // extra field
    append16(bytes, 0); // comment
    append16(bytes, 0); // disk
    append16(bytes, 0); // internal attributes
    // The upper half holds the Unix mode, here a regular file with rw-r--r--, giving 0x81A40000.
    // Readers take it as a mode because the "made on" field above says Unix.
    append32(bytes, 0100644u << 16);
    append32(bytes, localOffset);
    return bytes + name;
}

// Always 22 bytes. `commentLength` is only declared here; the caller appends the comment itself.
// One entry of 37 bytes with a 51-byte central record needs endRecord(1, 51, 37).
QByteArray endRecord(quint16 count, quint32 directorySize, quint32 directoryOffset, quint16 commentLength) {
    QByteArray bytes("PK\x05\x06", 4);
    append32(bytes, 0); // disks
    // Entries on this disk, then entries in total; the same in an archive of one part.
    append16(bytes, count);
    append16(bytes, count);
    append32(bytes, directorySize);
    append32(bytes, directoryOffset);
    append16(bytes, commentLength);
    return bytes;
}

// The assertions return from this function only, so a test that must stop on a failure has to
// check for it after the call. With no entries libzip leaves no file at all; emptyZip gives the
// bytes for that case.
void writeZip(const QString& path, const std::vector<FixtureEntry>& entries) {
    int error = 0;
    zip_t* archive = zip_open(bytesFromText(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr) << error;
    for (const FixtureEntry& entry : entries) {
        // libzip does not copy the buffer and reads it as late as zip_close, so `entries` must
        // stay unchanged until then. The last argument, 0, keeps libzip from freeing it.
        zip_source_t* source = zip_source_buffer(archive, entry.data.constData(),
                                                 static_cast<zip_uint64_t>(entry.data.size()), 0);
        ASSERT_NE(source, nullptr);
        const zip_flags_t nameFlags = entry.rawName ? ZIP_FL_ENC_CP437 : ZIP_FL_ENC_GUESS;
        const zip_int64_t index = entry.name.endsWith('/')
                                      ? zip_dir_add(archive, entry.name.constData(), nameFlags)
                                      : zip_file_add(archive, entry.name.constData(), source, nameFlags);
        // zip_file_add takes over the source when it succeeds; zip_dir_add never sees it, so for a
        // folder it is released here.
        if (entry.name.endsWith('/'))
            zip_source_free(source);
        ASSERT_GE(index, 0) << zip_strerror(archive);
        const auto i = static_cast<zip_uint64_t>(index);
        // An explicit method wins over `deflate`, which is true by default and so needs no
        // clearing.
        const zip_int32_t method = entry.method    ? *entry.method
                                   : entry.deflate ? ZIP_CM_DEFLATE
                                                   : ZIP_CM_STORE;
        ASSERT_EQ(zip_set_file_compression(archive, i, method, 0), 0) << zip_strerror(archive);
        if (entry.unixMode)
            zip_file_set_external_attributes(archive, i, 0, ZIP_OPSYS_UNIX, *entry.unixMode << 16);
        if (entry.modified)
            zip_file_set_mtime(archive, i, static_cast<time_t>(*entry.modified), 0);
    }
    // The archive is compressed and written only now; errors in reading a source or writing the
    // file show up here.
    ASSERT_EQ(zip_close(archive), 0) << zip_strerror(archive);
}

QByteArray emptyZip() {
    // An end record with every field zero, 4 + 18 = 22 bytes, the same as endRecord(0, 0, 0).
    return QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0');
}

QByteArray readBytes(const QString& path) {
    // A file that cannot be opened reads as empty, so a missing file and an empty one look alike
    // to the caller.
    std::ifstream file(diskPath(path), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    return QByteArray::fromStdString(bytes);
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    std::ofstream file(diskPath(path), std::ios::binary | std::ios::trunc);
    ASSERT_TRUE(file.is_open()) << bytesFromText(path).toStdString();
    file.write(bytes.constData(), bytes.size());
    // Closed before the check, so that a failure to flush the last bytes is caught too.
    file.close();
    ASSERT_TRUE(file.good());
}

void patchFile(const QString& path, const QByteArray& from, const QByteArray& to) {
    // Equal lengths leave everything behind the patch where it was, so the archive's offsets still
    // hold.
    ASSERT_EQ(from.size(), to.size());
    QByteArray bytes = readBytes(path);
    // An entry's name stands in its local header and again in the central directory. One call
    // changes the first; a second call with the same arguments reaches the next.
    const qsizetype at = bytes.indexOf(from);
    ASSERT_GE(at, 0);
    bytes.replace(at, to.size(), to);
    writeBytes(path, bytes);
}

void runPython(const QString& script, const QString& path) {
    QProcess python;
    python.start(QStringLiteral("python3"), {QStringLiteral("-c"), script, path});
    // Also false when python3 cannot be started, not just after the 60 seconds.
    ASSERT_TRUE(python.waitForFinished(60000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
}

QStringList filesBelow(const QString& root) {
    QStringList files;
    std::error_code error;
    // With the error code, a root that cannot be opened gives an empty list instead of an
    // exception. A link to a folder is neither listed nor entered.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(diskPath(root), error))
        if (!entry.is_directory())
            files.append(textFromBytes(entry.path().lexically_relative(diskPath(root)).native()));
    // Directory order is unspecified; sorting lets tests compare with a fixed list.
    files.sort();
    return files;
}

} // namespace ostrilo::test
