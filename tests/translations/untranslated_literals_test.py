#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Ostrilo developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""No Japanese text in the sources escapes translation: every string literal
that holds a character beyond ASCII is the text of a tr(), translate() or
QT_TRANSLATE_NOOP(), or one of the names in the allowed list, which are
never shown as words (folder names on disk, font names, a font sample)
in the file that the list names for it.

    untranslated_literals_test.py SOURCE_DIR ALLOWED_LIST
"""
import pathlib
import re
import sys

LITERAL = re.compile(r'"(?:[^"\\\n]|\\.)*"')
COMMENT = re.compile(r'//[^\n]*|/\*.*?\*/', re.S)
TRANSLATED = re.compile(
    r'\b(?:tr|translate|QT_TRANSLATE_NOOP|QT_TR_NOOP)\s*\(\s*(?:"(?:[^"\\]|\\.)*"\s*,\s*)?$')


def without_comments(text):
    # Literals first, so that "//" inside one is not taken for a comment.
    pieces, last = [], 0
    for match in re.finditer(r'"(?:[^"\\\n]|\\.)*"|//[^\n]*|/\*.*?\*/', text, re.S):
        pieces.append(text[last:match.start()])
        token = match.group(0)
        pieces.append(token if token.startswith('"') else re.sub(r'[^\n]', ' ', token))
        last = match.end()
    pieces.append(text[last:])
    return ''.join(pieces)


def main(source_dir, allowed_list):
    allowed = {tuple(part.strip() for part in line.split(':', 1))
               for line in open(allowed_list, encoding='utf-8')
               if line.strip() and not line.startswith('#')}
    found = []
    root = pathlib.Path(source_dir)
    for path in sorted(root.rglob('*')):
        if path.suffix not in ('.cpp', '.h', '.c'):
            continue
        name = path.relative_to(root).as_posix()
        text = without_comments(path.read_text(encoding='utf-8'))
        # Adjacent literals are one text to the compiler: a piece of a long
        # text is translated with its first piece.
        text_start, previous_end = 0, None
        for match in LITERAL.finditer(text):
            if previous_end is None or text[previous_end:match.start()].strip():
                text_start = match.start()
            previous_end = match.end()
            literal = match.group(0)[1:-1]
            if literal.isascii() or (name, literal) in allowed:
                continue
            if TRANSLATED.search(text[max(0, text_start - 200):text_start]):
                continue
            line = text.count('\n', 0, match.start()) + 1
            found.append(f'{path}:{line}: "{literal}"')
    for entry in found:
        print(entry, file=sys.stderr)
    if found:
        print('These texts are shown untranslated: wrap each in tr() or '
              'QCoreApplication::translate(), or name it in ' + allowed_list +
              ' if it is never shown as words.', file=sys.stderr)
    return 1 if found else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1], sys.argv[2]))
