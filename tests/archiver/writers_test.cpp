// SPDX-FileCopyrightText: 2026 The Ostrilo developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Archives from the common zip writers and hostile hand-made ones, each put
// to our library and to Info-ZIP unzip.
#include "archiver/zip_fixtures.h"
#include "unzip32.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

namespace ostrilo {
namespace {

// Result of one shell run. The exit code is -1 when the shell did not end normally, so a crash
// cannot match an expected 0; out holds standard output alone, because QProcess keeps standard
// error in a separate channel by default.
struct Ran {
    int exitCode;
    QByteArray out;
};

// The folder matters as much as the script: the writers name their inputs relative to the sources'
// folder and put the archive one level up, at ../out.zip.
Ran runShell(const QString& script, const QString& folder) {
    QProcess shell;
    shell.setWorkingDirectory(folder);
    shell.start(QStringLiteral("bash"), {QStringLiteral("-c"), script});
    shell.waitForFinished(120000);
    return {shell.exitStatus() == QProcess::NormalExit ? shell.exitCode() : -1,
            shell.readAllStandardOutput()};
}

// The quotes keep a path with spaces together as one argument inside the command strings built
// below.
QByteArray quoted(const QString& path) {
    return '"' + QFile::encodeName(path) + '"';
}

// Nonzero means the archive was accepted, the reverse of a shell exit code, which is why the tests
// compare this with 0 by EXPECT_NE.
int check(const QString& archive) {
    return UnZipCheckArchive(quoted(archive).constData(), 1);
}

struct Answer {
    int code;
    QByteArray text;
};

Answer unzip(const QByteArray& command) {
    // The buffer is zero-filled and announced one byte smaller than it is, so the last byte stays
    // a terminator even if the output fills all the announced space.
    QByteArray output(1 << 20, '\0');
    const int code =
        UnZip(nullptr, command.constData(), output.data(), static_cast<unsigned long>(output.size() - 1));
    // Building from the bare pointer copies up to the first zero byte, which drops the unused rest
    // of the buffer from the text.
    return {code, QByteArray(output.constData())};
}

// The entry goes into the command unquoted, so it must be a name without spaces. The tests expect
// -j to drop the entry's folder: sub/cat.pac arrives as cat.pac directly in the destination.
Answer extract(const QString& archive, const QByteArray& entry, const QString& destination) {
    return unzip("-x -j " + quoted(archive) + " " + quoted(destination + "/") + " " + entry);
}

QByteArrayList listedNames(const QString& archive) {
    QByteArrayList lines = unzip("-l " + quoted(archive)).text.split('\n');
    QByteArrayList names;
    // Skips two heading lines and the last three pieces of the split, the very last being what
    // follows a final newline. With four entries there are nine pieces and indexes 2 to 5 are
    // read. A shorter reply, such as an error message, gives an empty list. The name is the text
    // before the first space.
    for (qsizetype i = 2; i + 3 < lines.size(); ++i)
        names.append(lines[i].split(' ').front());
    // Writers store entries in different orders, so sorting lets a single expected list serve for
    // all of them.
    std::sort(names.begin(), names.end());
    return names;
}

// Compressible text, bytes that do not compress, and an empty file, one of
// them in a folder: what plug-in archives hold.
void writeSources(const QString& folder) {
    QDir().mkpath(folder + "/sub");
    QByteArray noise(300000, '\0');
    // A fixed seed gives the same noise on every run, so a failure can be repeated.
    quint32 state = 12345;
    for (char& c : noise) {
        state = state * 1103515245 + 12345;
        // Takes the top byte because the low bits of such a generator repeat after short cycles.
        // The state wraps modulo 2^32; the first one is 3554416254, which gives byte 211.
        c = static_cast<char>(state >> 24);
    }
    test::writeBytes(folder + "/dog.pac", QByteArray("woof, the dog snack. ").repeated(400));
    test::writeBytes(folder + "/big.bin", noise);
    test::writeBytes(folder + "/empty.pac", "");
    test::writeBytes(folder + "/sub/cat.pac", "a small cat");
}

// Run in the sources' folder. With Pipe as the target, zipfile cannot go back to fill in a local
// header, so it writes each member's checksum and sizes after the data instead. The seekable run
// covers the same members with the header completed in place.
const char* const kPythonWriter = R"PY(
import io, os, sys, zipfile
class Pipe(io.RawIOBase):
    # A stream that cannot seek or tell, as a pipe or a web response is.
    def __init__(self, out): self.out = out
    def writable(self): return True
    def write(self, b): self.out.write(b); return len(b)
seekable = sys.argv[1] == 'seekable'
target = open('../out.zip', 'wb') if seekable else Pipe(open('../out.zip', 'wb'))
with zipfile.ZipFile(target, 'w', zipfile.ZIP_DEFLATED) as z:
    for name in ['dog.pac', 'big.bin', 'empty.pac', 'sub/cat.pac']:
        with open(name, 'rb') as f, z.open(name, 'w') as member:
            member.write(f.read())
)PY";

TEST(ZipWriters, EveryCommonWriterIsAcceptedAndExtractedAsUnzipDoes) {
    const QString files = QStringLiteral("dog.pac big.bin empty.pac sub");
    const QString python = QStringLiteral("python3 ../writer.py ");
    const struct {
        const char* writer;
        const char* program;
        QString script; // run in the sources' folder, writes ../out.zip
    } table[] = {
        {"Info-ZIP zip to a file", "zip", "zip -q -r ../out.zip " + files},
        {"Info-ZIP zip to a pipe", "zip", "zip -q -r - " + files + " | cat > ../out.zip"},
        {"Info-ZIP zip, stored, zip64", "zip", "zip -q -r -0 -fz ../out.zip " + files},
        {"bsdtar, deflate", "bsdtar", "bsdtar --format zip -cf ../out.zip " + files},
        {"bsdtar, store", "bsdtar",
         "bsdtar --format zip --options zip:compression=store -cf ../out.zip " + files},
        {"bsdtar to a pipe", "bsdtar", "bsdtar --format zip -cf - " + files + " | cat > ../out.zip"},
        {"7-Zip", "7zz", "7zz a -tzip -bso0 -bsp0 ../out.zip " + files},
        {"Python zipfile, seekable", "python3", python + "seekable"},
        {"Python zipfile, not seekable", "python3", python + "pipe"},
        {"JDK jar", "jar", "jar cfM ../out.zip " + files},
    };
    // Must stay in sorted order to match listedNames. The folder sub is absent although zip -r
    // stores an entry for it, so the listing has to leave folder entries out.
    const QByteArrayList expected{"big.bin", "dog.pac", "empty.pac", "sub/cat.pac"};
    QTemporaryDir dir;
    const QString sources = dir.path() + "/src";
    writeSources(sources);
    test::writeBytes(dir.path() + "/writer.py", kPythonWriter);
    const QString archive = dir.path() + "/out.zip";
    for (const auto& row : table) {
        if (QStandardPaths::findExecutable(row.program).isEmpty()) {
            // For a missing jar this assertion passes and the row is skipped; for any other
            // missing program it fails and names it, so a lacking tool cannot quietly shrink the
            // test.
            ASSERT_STREQ(row.program, "jar") << "missing writer " << row.program;
            continue; // the JDK is optional
        }
        // Some writers, zip among them, update an archive that already exists, so a leftover would
        // mix two writers' entries.
        QFile::remove(archive);
        ASSERT_EQ(runShell(row.script, sources).exitCode, 0) << row.writer;
        // Info-ZIP's own test comes first, so that a row failing only below points to our library
        // and not to the writer.
        EXPECT_EQ(runShell("unzip -tqq out.zip", dir.path()).exitCode, 0) << row.writer;
        EXPECT_NE(check(archive), 0) << row.writer;
        ASSERT_EQ(listedNames(archive), expected) << row.writer;
        const QString out = dir.path() + "/extracted";
        for (const QByteArray& name : expected) {
            // Clearing the folder each time ensures that the file read back comes from this
            // extraction and not from the previous writer.
            QDir(out).removeRecursively();
            const Answer answer = extract(archive, name, out);
            EXPECT_EQ(answer.code, UNZIP32_OK)
                << row.writer << " " << name.toStdString() << ": " << answer.text.toStdString();
            const Ran unzipped = runShell("unzip -p out.zip " + QString::fromUtf8(name), dir.path());
            ASSERT_EQ(unzipped.exitCode, 0) << row.writer << " " << name.toStdString();
            // Rebuilds the name that -j leaves. For sub/cat.pac the last slash is at 3, so the
            // name starts at 4; without a slash lastIndexOf gives -1 and the whole name is kept.
            const QByteArray written = test::readBytes(out + "/" + name.mid(name.lastIndexOf('/') + 1));
            EXPECT_EQ(written, unzipped.out) << row.writer << " " << name.toStdString();
            EXPECT_EQ(written, test::readBytes(sources + "/" + name))
                << row.writer << " " << name.toStdString();
        }
    }
}

// Writes hand-made archives into sys.argv[1]: one sound control and the
// damage the check is there to refuse.
const char* const kHostileWriter = R"PY(
import os, struct, sys, zlib
out = sys.argv[1]
def local(name, data, method=0, signature=b'PK\x03\x04'):
    return struct.pack('<4sHHHHHIIIHH', signature, 20, 0, method, 0, 0x21, zlib.crc32(data),
                       len(data), len(data), len(name), 0) + name + data
def central(name, offset, data, method=0, csize=None, size=None, extra=b''):
    csize = len(data) if csize is None else csize
    size = len(data) if size is None else size
    return struct.pack('<4sHHHHHHIIIHHHHHII', b'PK\x01\x02', 20, 20, 0, method, 0, 0x21, zlib.crc32(data),
                       csize, size, len(name), len(extra), 0, 0, 0, 0, offset) + name + extra
def archive(file, body, records):
    directory = b''.join(records)
    end = struct.pack('<4sHHHHIIH', b'PK\x05\x06', 0, 0, len(records), len(records), len(directory), len(body), 0)
    with open(os.path.join(out, file), 'wb') as f:
        f.write(body + directory + end)
a, b = b'A' * 100, b'B' * 50
la = local(b'a.pac', a)
archive('sound.zip', la + local(b'b.pac', b), [central(b'a.pac', 0, a), central(b'b.pac', len(la), b)])
# b.pac's header and data sit inside a.pac's data: libzip's own check lets it pass.
inner = local(b'b.pac', b)
archive('overlap.zip', local(b'a.pac', inner), [central(b'a.pac', 0, inner), central(b'b.pac', 35, b)])
archive('shared.zip', la, [central(b'a.pac', 0, a), central(b'a.pac', 0, a)])
archive('signature.zip', local(b'a.pac', a, signature=b'PK\x03\x05'), [central(b'a.pac', 0, a)])
archive('localname.zip', local(b'x.pac', a), [central(b'a.pac', 0, a)])
archive('localmethod.zip', local(b'a.pac', a, method=8), [central(b'a.pac', 0, a)])
archive('offset.zip', b'\0' + la, [central(b'a.pac', 0, a)])
archive('pastend.zip', la, [central(b'a.pac', 0, a, csize=len(a) + 1000, size=len(a) + 1000)])
huge = struct.pack('<HHQ', 1, 8, 2**64 - 1)
archive('hugesize.zip', local(b'a.pac', a, method=8), [central(b'a.pac', 0, a, method=8, size=0xFFFFFFFF, extra=huge)])
sound = open(os.path.join(out, 'sound.zip'), 'rb').read()
open(os.path.join(out, 'truncated.zip'), 'wb').write(sound[:len(sound) // 2])
directory = sound.index(b'PK\x01\x02')
open(os.path.join(out, 'cutdirectory.zip'), 'wb').write(sound[:directory + 20] + sound[-22:])
)PY";

TEST(ZipWriters, DamagedAndHostileArchivesAreRefusedByTheCheckAndByExtraction) {
    QTemporaryDir dir;
    test::runPython(kHostileWriter, dir.path());
    // In overlap.zip a.pac's header and name take 30 + 5 bytes, hence b.pac's offset of 35. In
    // offset.zip one leading byte makes offset 0 miss the header. pastend.zip claims 1100 bytes of
    // data in a file of 208. hugesize.zip puts its size of 2^64 - 1 in a zip64 field.
    // cutdirectory.zip keeps 20 bytes of directory before an end record that still counts two
    // entries.
    const struct {
        const char* file;
        bool sound;
    } table[] = {
        {"sound.zip", true},      {"overlap.zip", false},      {"shared.zip", false},
        {"signature.zip", false}, {"localname.zip", false},    {"localmethod.zip", false},
        {"offset.zip", false},    {"pastend.zip", false},      {"hugesize.zip", false},
        {"truncated.zip", false}, {"cutdirectory.zip", false},
    };
    const QString out = dir.path() + "/out";
    for (const auto& [file, sound] : table) {
        const QString archive = dir.path() + "/" + file;
        EXPECT_EQ(check(archive) != 0, sound) << file;
        // Both names are tried on every archive. In overlap.zip even a.pac, the outer entry, must
        // be refused, so extraction has to judge the whole archive and not just the entry asked
        // for. Where the directory lists only a.pac, asking for b.pac must fail too.
        for (const QByteArray& entry : {QByteArray("a.pac"), QByteArray("b.pac")}) {
            QDir(out).removeRecursively();
            const int code = extract(archive, entry, out).code;
            if (sound) {
                EXPECT_EQ(code, UNZIP32_OK) << file << " " << entry.toStdString();
                continue;
            }
            EXPECT_NE(code, UNZIP32_OK) << file << " " << entry.toStdString();
            // An error code alone is not enough: a refused extraction must not leave a partly
            // written file behind.
            EXPECT_TRUE(test::filesBelow(out).isEmpty()) << file << " " << entry.toStdString();
        }
    }
}

TEST(ZipWriters, MethodsThatDoNotDecodeHaveTheirOwnCode) {
    QTemporaryDir dir;
    // Each member names its own method, which overrides the archive's default, so one file holds
    // both cases. Here the script's argument is the archive's path, not a folder as for the
    // hostile writer.
    test::runPython("import sys, zipfile\n"
                    "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
                    "    z.writestr('lzma.pac', b'L' * 5000, zipfile.ZIP_LZMA)\n"
                    "    z.writestr('bzip2.pac', b'B' * 5000, zipfile.ZIP_BZIP2)\n",
                    dir.path() + "/methods.zip");
    const QString archive = dir.path() + "/methods.zip";
    // The archive is well formed, so the check has to accept it even though one of its members
    // cannot be extracted.
    EXPECT_NE(check(archive), 0);
    EXPECT_EQ(extract(archive, "lzma.pac", dir.path() + "/out").code, UNZIP32_ERROR_METHOD);
    EXPECT_EQ(extract(archive, "bzip2.pac", dir.path() + "/out").code, UNZIP32_OK);
    // Both extractions share this folder and it is not cleared between them, so finding bzip2.pac
    // alone also shows that the failed lzma.pac left nothing.
    EXPECT_EQ(test::filesBelow(dir.path() + "/out"), QStringList{"bzip2.pac"});
}

} // namespace
} // namespace ostrilo
