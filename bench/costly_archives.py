# SPDX-FileCopyrightText: 2026 The Ostrilo developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Writes into the folder given as its argument the archives that once cost
# the archiver library far more than its peers, each made of stored
# one-byte entries:
#   extraFields.zip  480 entries, each with 16,383 empty extra fields in its
#                    local header and its central record (60 MB);
#   comments.zip     980 entries, each with a 65,535-byte comment (64 MB);
#   endFlood.zip     400,000 entries (zip64), then a comment of 1,560 zip64
#                    locator and end record pairs, each naming the real
#                    directory with a count it does not hold;
#   plain.zip        the same 400,000 entries without that comment;
#   katakana.zip     KATAKANA_MB (39 by default) of entries under 200-byte
#                    half-width katakana names in code page 932 (one byte
#                    each, three in UTF-8).
import os
import struct
import sys
import zlib

folder = sys.argv[1]
CRC = zlib.crc32(b'x')
DOS_TIME = 0x5B210000  # 2025-09-01 00:00


def entries(names, extra=b'', comment=b''):
    """Local headers with their data, the central directory, the count."""
    local, central, at = [], [], 0
    for name in names:
        fixed = struct.pack('<HHHIIIIHH', 10, 0, 0, DOS_TIME, CRC, 1, 1, len(name), len(extra))
        local.append(b'PK\3\4' + fixed + name + extra + b'x')
        central.append(b'PK\1\2' + struct.pack('<H', 0x0314) + fixed +
                       struct.pack('<HHHII', len(comment), 0, 0, 0o100644 << 16, at) + name + extra + comment)
        at += 30 + len(name) + len(extra) + 1
    return b''.join(local), b''.join(central), len(names)


def end_record(count, size, offset, comment_length=0):
    return b'PK\5\6' + struct.pack('<HHHHIIH', 0, 0, count & 0xFFFF, count & 0xFFFF, size, offset, comment_length)


def write(name, data, directory, count, comment=b''):
    with open(os.path.join(folder, name), 'wb') as f:
        f.write(data)
        f.write(directory)
        f.write(end_record(count, len(directory), len(data), len(comment)))
        f.write(comment)


def write_zip64(name, data, directory, count, comment=b''):
    zip64_at = len(data) + len(directory)
    with open(os.path.join(folder, name), 'wb') as f:
        f.write(data)
        f.write(directory)
        f.write(b'PK\6\6' + struct.pack('<QHHIIQQQQ', 44, 45, 45, 0, 0, count, count, len(directory), len(data)))
        f.write(b'PK\6\7' + struct.pack('<IQI', 0, zip64_at, 1))
        f.write(b'PK\5\6' + struct.pack('<HHHHIIH', 0, 0, 0xFFFF, 0xFFFF, 0xFFFFFFFF, 0xFFFFFFFF, len(comment)))
        f.write(comment)


write('extraFields.zip', *entries([b'e%03d.pac' % i for i in range(480)], extra=b'\xfe\xca\0\0' * 16383))
write('comments.zip', *entries([b'c%03d.pac' % i for i in range(980)], comment=b'c' * 0xFFFF))

data, directory, count = entries([b'f%06d.pac' % i for i in range(400000)])
write_zip64('plain.zip', data, directory, count)
# Each pair: a locator naming no zip64 end record, so that the end record
# after it stands for itself, naming the real directory with one more entry
# than the one before (modulo 2^16, as writers without zip64 store it).
flood = b''.join(b'PK\6\7' + struct.pack('<IQI', 0, 0, 1) + end_record(count + 1 + i, len(directory), len(data))
                 for i in range(1560))
write_zip64('endFlood.zip', data, directory, count, flood)

target = int(os.environ.get('KATAKANA_MB', '39')) * 1000 * 1000
kana = bytes(range(0xA6, 0xE0))
names = []
while 2.07 * len(names) * 231 < target:  # a local header and a central record to a name
    i = len(names)
    stem = bytes(kana[(i // len(kana) ** k) % len(kana)] for k in range(4))
    names.append(stem + kana * (196 // len(kana)) + kana[: 196 % len(kana)])
write('katakana.zip', *entries(names))
