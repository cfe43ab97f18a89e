#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Ostrilo developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""The program as a screen reader meets it: the real program, started with
Qt's bridge to AT-SPI on, in a session of the language given, is driven by
key presses while its accessible tree is read and its focus, name and
description events are heard, as Orca hears them.

    screen_reader_test.py OSTRILO ja|en

Run it inside its own D-Bus session, on an X display with a window manager
(screen_reader_test.sh sets both up).
"""
import os
import pathlib
import subprocess
import sys
import tempfile
import time
import zipfile

import pyatspi
from gi.repository import GLib

WAIT_SECONDS = 30

TEXTS = {
    'ja': {
        'confirm': '確認', 'kind': '種別', 'snack': 'おやつ', 'room': '部屋', 'guess': '"おやつ"と思われます',
        'extracted': '解凍しました', 'unsupported': 'サポートしないファイルです',
        'error': 'エラー', 'not_error': '警告', 'pp_folder': 'ＰｏｓｔＰｅｔフォルダ',
        'drive': 'ドライブ', 'about': 'ﾊﾞｰｼﾞｮﾝ情報', 'font': 'ﾌｫﾝﾄ',
        'current_folder': '現在のフォルダ', 'browse_pp': 'ＰｏｓｔＰｅｔフォルダを参照',
        'advice': '間違いなら', 'positions': ['（4 個中 %d 番目）' % n for n in (1, 2, 3, 4)],
        'nothing_selected': '解凍するファイルが選ばれていません', 'history': '履歴',
        'space_used': '履歴の使用量',
    },
    'en': {
        'confirm': 'Confirm', 'kind': 'Kind', 'snack': 'Snack', 'room': 'Room', 'guess': 'Guessed kind: Snack',
        'extracted': 'Extracted', 'unsupported': 'This file is not supported',
        'error': 'Error', 'not_error': 'Warning', 'pp_folder': 'PostPet folder',
        'drive': 'File system', 'about': 'About Ostrilo', 'font': 'Font',
        'current_folder': 'Current folder', 'browse_pp': 'Browse for the PostPet folder',
        'advice': 'If wrong', 'positions': ['(%d of 4)' % n for n in (1, 2, 3, 4)],
        'nothing_selected': 'No file is selected to extract', 'history': 'History',
        'space_used': 'Space used by the history',
    },
}

heard = []


def hear(event):
    if os.environ.get('READER_TEST_VERBOSE'):
        try:
            print('heard', event.type, event.detail1, event.source.getRoleName(), repr(event.source.name),
                  repr(event.source.description), file=sys.stderr)
        except Exception as gone:
            print('heard', event.type, 'from an object gone:', gone, file=sys.stderr)
    heard.append(event)


def wait_for(what, matches):
    """The first event heard since the last wait that `matches`."""
    deadline = time.monotonic() + WAIT_SECONDS
    context = GLib.MainContext.default()
    while time.monotonic() < deadline:
        while heard:
            event = heard.pop(0)
            try:
                if matches(event):
                    return event
            except Exception:  # an object gone meanwhile is simply not it
                pass
        context.iteration(False)
        time.sleep(0.01)
    raise AssertionError(f'never heard {what}')


def settle():
    """Hears out what is still on its way, forgetting it."""
    deadline = time.monotonic() + 0.5
    while time.monotonic() < deadline:
        GLib.MainContext.default().iteration(False)
        time.sleep(0.01)
    heard.clear()


def focused(event):
    return event.type == 'object:state-changed:focused' and event.detail1 == 1


def window_of(accessible):
    while accessible is not None and accessible.getRole() not in (
            pyatspi.ROLE_DIALOG, pyatspi.ROLE_ALERT, pyatspi.ROLE_FRAME, pyatspi.ROLE_WINDOW):
        accessible = accessible.parent
    return accessible


def walk(accessible):
    yield accessible
    for i in range(accessible.childCount):
        child = accessible.getChildAtIndex(i)
        if child is not None:
            yield from walk(child)


def find(root, role, name=None):
    for accessible in walk(root):
        if accessible.getRole() == role and (name is None or accessible.name == name):
            return accessible
    raise AssertionError(f'no {role} named {name!r} under {root.name!r}')


def press(*keys):
    subprocess.run(['xdotool', 'key', '--delay', '60', *keys], check=True, timeout=WAIT_SECONDS)


def check(condition, message):
    if not condition:
        raise AssertionError(message)


def assert_no_bare_decorations(window):
    # A frame drawn for the eye is no control; an unnamed, empty object in
    # the tree is one a reader stops at for nothing.
    for accessible in walk(window):
        if accessible.getRole() in (pyatspi.ROLE_FILLER, pyatspi.ROLE_PANEL, pyatspi.ROLE_FRAME,
                                    pyatspi.ROLE_UNKNOWN) and accessible.childCount == 0:
            raise AssertionError(f'an empty {accessible.getRoleName()} {accessible.name!r} '
                                 f'in {window.name!r}')


def loose_lines(window):
    """The lines Orca reads as a dialog opens, as it finds them: labels shown
    and tied to no control. It reads one only when it has three
    space-separated words, so a Japanese line is never heard, and an English
    one is heard apart from the control that tells it whole."""
    lines = []

    def visit(accessible):
        state = accessible.getState()
        if not state.contains(pyatspi.STATE_SHOWING):
            return
        if accessible.getRole() in (pyatspi.ROLE_LABEL, pyatspi.ROLE_STATIC) and not accessible.getRelationSet() \
                and accessible.name:
            lines.append(accessible.name)
        if accessible.getRole() in (pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_TABLE, pyatspi.ROLE_LIST_BOX):
            return
        for i in range(accessible.childCount):
            child = accessible.getChildAtIndex(i)
            if child is not None:
                visit(child)

    visit(window)
    return [line for line in lines if line not in (window.name,)]


def assert_heard_whole(window):
    # Every line of a dialog reaches a blind user through a control or the
    # dialog's description, in any language.
    check(loose_lines(window) == [], f'{window.name!r} has loose lines {loose_lines(window)!r}')


def prepare(home):
    """A PostPet folder, a store folder and a download folder with one
    snack archive, one file that is no archive and one subfolder."""
    config = home / 'config' / 'Halgarth'
    postpet, downloads, store = home / 'PostPet', home / 'downloads', home / 'store'
    for folder in (config, postpet, downloads / 'sub', store):
        folder.mkdir(parents=True)
    (config / 'Vennick.ini').write_text(
        f'[General]\nPPPATH={postpet}\nDLPATH={downloads}\nSHPATH={store}\n', encoding='utf-8')
    with zipfile.ZipFile(downloads / 'cat.zip', 'w') as archive:
        archive.writestr('cat.pac', b'x' * 100)
    (downloads / 'bad.zip').write_bytes(b'not an archive')
    return downloads


def main(program, language):
    texts = TEXTS[language]
    home = pathlib.Path(tempfile.mkdtemp(prefix='ostrilo-reader-'))
    downloads = prepare(home)
    session = {'en': 'en_US.UTF-8', 'ja': 'ja_JP.UTF-8'}[language]
    environment = dict(os.environ, HOME=str(home), XDG_CONFIG_HOME=str(home / 'config'),
                       XDG_DATA_HOME=str(home / 'data'), LANG=session, LC_ALL='', LC_MESSAGES='',
                       LANGUAGE='', QT_QPA_PLATFORM='xcb', QT_LINUX_ACCESSIBILITY_ALWAYS_ON='1')
    pyatspi.Registry.registerEventListener(
        hear, 'object:state-changed:focused', 'object:property-change:accessible-name',
        'object:property-change:accessible-description', 'window:activate')
    # Reading the desktop starts the accessibility bus, which the program's
    # bridge looks for as it starts.
    assert pyatspi.Registry.getDesktop(0).childCount >= 0
    ostrilo = subprocess.Popen([program, 'cat.zip', 'bad.zip'], cwd=downloads, env=environment)
    try:
        run_the_windows(texts, downloads)
    finally:
        ostrilo.kill()
        ostrilo.wait(timeout=WAIT_SECONDS)
    print(f'{language}: every window read as expected')


def run_the_windows(texts, downloads):
    # The question is what the reader hears as the dialog opens.
    event = wait_for('the focus on the guessed kind',
                     lambda e: focused(e) and e.source.getRole() == pyatspi.ROLE_RADIO_BUTTON)
    radio = event.source
    check(window_of(radio).name == texts['confirm'], f'the focus is in {window_of(radio).name!r}')
    check(radio.name == texts['snack'], f'the focus is on {radio.name!r}')
    for part in ('cat.pac', texts['guess'], 'おやつ'):
        check(part in radio.description, f'{part!r} is not in the question {radio.description!r}')
    check(radio.description.count('cat.pac') == 1, f'the entry is read twice: {radio.description!r}')
    dialog = window_of(radio)
    # The group's caption is heard as the focus enters the group, not again
    # with each of its buttons.
    labels = [target.name for relation in radio.getRelationSet()
              if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY
              for target in (relation.getTarget(i) for i in range(relation.getNTargets()))]
    check(texts['kind'] not in labels, f'the kind button is labelled {labels!r} besides its group')
    find(dialog, pyatspi.ROLE_PANEL, texts['kind'])
    assert_no_bare_decorations(dialog)
    # The advice is read as the dialog opens, the question once, with the
    # focused kind.
    check(dialog.description.startswith(texts['advice']), f'the dialog opens on {dialog.description!r}')
    assert_heard_whole(dialog)
    check(texts['positions'][0] in radio.description, f'no place in the group in {radio.description!r}')

    # Another kind: its destination is heard with it.
    press('Down')
    event = wait_for('the focus on the next kind',
                     lambda e: focused(e) and e.source.getRole() == pyatspi.ROLE_RADIO_BUTTON)
    check(event.source.name == texts['room'], f'the focus moved to {event.source.name!r}')
    check('プラグインフォルダ' in event.source.description,
          f'no new destination in {event.source.description!r}')
    check(event.source.getState().contains(pyatspi.STATE_CHECKED), 'the kind moved to is not checked')
    # Down goes on through all four, round to the first; Up comes back.
    for step in (2, 3, 0):
        press('Down')
        event = wait_for(f'the focus on kind {step + 1}',
                         lambda e: focused(e) and e.source.getRole() == pyatspi.ROLE_RADIO_BUTTON)
        check(texts['positions'][step] in event.source.description,
              f'Down reached {event.source.name!r}: {event.source.description!r}')
    press('Up')
    wait_for('the focus on the last kind', lambda e: focused(e) and texts['positions'][3] in e.source.description)
    press('Down')
    wait_for('the focus back on the guess', lambda e: focused(e) and e.source.name == texts['snack'])

    # Extract: the result is read out as it opens, as information; an alert
    # would be announced as a warning, a notification twice.
    press('Tab', 'space')
    event = wait_for('the result box', lambda e: e.type == 'window:activate'
                     and e.source.getRole() == pyatspi.ROLE_DIALOG and e.source.name == 'Ostrilo')
    labels = [a.name for a in walk(event.source) if a.getRole() == pyatspi.ROLE_LABEL]
    check(texts['extracted'] in labels, f'the result box reads {labels!r}')
    # Heard once: as its description, or, with three words or more, as its
    # loose line, never both and never neither.
    check(event.source.description == texts['extracted'], f'the result box opens on {event.source.description!r}')
    check(event.source.name == 'Ostrilo', f'the result box is captioned {event.source.name!r}')
    check((downloads.parent / 'PostPet' / 'おやつ' / 'cat.pac').exists(), 'nothing was extracted')
    press('Return')

    # The next archive is refused: an error, read as an error.
    event = wait_for('the error box', lambda e: e.type == 'window:activate'
                     and e.source.getRole() == pyatspi.ROLE_ALERT)
    names = [a.name for a in walk(event.source)]
    check(any(texts['unsupported'] in name for name in names), f'the error box reads {names!r}')
    check(texts['not_error'] not in names, f'the error box calls itself a warning: {names!r}')
    icon = find(event.source, pyatspi.ROLE_IMAGE)
    check(icon.name == texts['error'], f'the error box shows an icon named {icon.name!r}')
    press('Return')

    # The main window: fields named for what they are for, no bare frames.
    event = wait_for('the main window', lambda e: focused(e) and window_of(e.source).name == 'Ostrilo')
    main = window_of(event.source)
    assert_no_bare_decorations(main)
    combo = find(main, pyatspi.ROLE_COMBO_BOX, texts['pp_folder'])
    check(str(downloads.parent) not in combo.name, 'the PostPet folder is named by its path')
    check(event.source.name == texts['browse_pp'], f'the main window opens on {event.source.name!r}')
    settle()
    press('Tab', 'Tab', 'Tab')
    # Qt reports the list after its current item: the item must follow.
    wait_for('the file list', lambda e: focused(e) and e.source.getRole() == pyatspi.ROLE_LIST)
    event = wait_for('the current file', lambda e: focused(e) and e.source.getRole() == pyatspi.ROLE_LIST_ITEM)
    check(event.source.name == 'bad.zip', f'the current file is {event.source.name!r}')

    # Nothing is selected: Extract says so as it is reached and pressed.
    press('Tab')
    event = wait_for('the Extract button', lambda e: focused(e) and e.source.getRole() == pyatspi.ROLE_PUSH_BUTTON)
    check(event.source.description == texts['nothing_selected'], f'Extract reads {event.source.description!r}')
    settle()
    press('space')
    wait_for('why Extract did nothing', lambda e: e.type == 'object:property-change:accessible-description'
             and e.source.getRole() == pyatspi.ROLE_PUSH_BUTTON and e.source.description == texts['nothing_selected'])

    # The folder picker opens on the download folder, and says so.
    press('shift+Tab', 'shift+Tab', 'shift+Tab', 'shift+Tab')
    settle()
    press('Return')
    event = wait_for('the picker', lambda e: focused(e) and e.source.getRole() == pyatspi.ROLE_PUSH_BUTTON
                     and window_of(e.source).name != 'Ostrilo')
    picker = window_of(event.source)
    check(str(downloads) in event.source.description,
          f'the picker opens without its folder: {event.source.description!r}')
    assert_no_bare_decorations(picker)
    # A box not typed into reads its value as its text.
    drive = find(picker, pyatspi.ROLE_COMBO_BOX, texts['drive'])
    value = drive.queryText().getText(0, -1)
    check(value and value != drive.name, f'the drive box is read without its value: {value!r}')
    press('Tab', 'Tab', 'Tab')
    wait_for('the folder list', lambda e: focused(e) and e.source.getRole() == pyatspi.ROLE_LIST)
    wait_for('the current folder', lambda e: focused(e) and e.source.name == 'downloads')
    press('Down')
    wait_for('the marked folder', lambda e: focused(e) and e.source.name == 'sub')
    press('Right')
    event = wait_for('the folder entered', lambda e: focused(e) and e.source.name == 'sub'
                     and texts['current_folder'] in e.source.description)
    wait_for('the new current folder', lambda e: e.type == 'object:property-change:accessible-description'
             and str(downloads / 'sub') in e.source.description)
    press('Escape')

    # The About box and the face dialog say what they hold as they open.
    wait_for('the main window again', lambda e: focused(e) and window_of(e.source).name == 'Ostrilo')
    press('ctrl+a')
    event = wait_for('the About box', lambda e: focused(e) and window_of(e.source).name == texts['about'])
    check('1.12' in event.source.description, f'the About box reads {event.source.description!r}')
    assert_no_bare_decorations(window_of(event.source))
    press('Return')
    wait_for('the main window again', lambda e: focused(e) and window_of(e.source).name == 'Ostrilo')
    press('ctrl+f')
    event = wait_for('the current face', lambda e: focused(e) and window_of(e.source).name == texts['font']
                     and e.source.getRole() in (pyatspi.ROLE_LIST_ITEM, pyatspi.ROLE_TABLE_CELL))
    check(event.source.name, 'the current face has no name')
    press('Escape')

    # The history: each table says its current row as it takes the focus,
    # and Tab reaches the space the history takes.
    wait_for('the main window again', lambda e: focused(e) and window_of(e.source).name == 'Ostrilo')
    press('ctrl+h')
    event = wait_for('the current run', lambda e: focused(e) and e.source.getRole() == pyatspi.ROLE_TABLE_CELL
                     and window_of(e.source).name == texts['history'])
    check(event.source.name == '1', f'the current run is {event.source.name!r}')
    history = window_of(event.source)
    assert_heard_whole(history)
    press('Tab')
    event = wait_for('the current file', lambda e: focused(e) and e.source.getRole() == pyatspi.ROLE_TABLE_CELL)
    check(event.source.name, 'the current file has no name')
    for _ in range(10):
        press('Tab')
        event = wait_for('the next control', lambda e: focused(e) and window_of(e.source).name == texts['history'])
        if event.source.getRole() == pyatspi.ROLE_TEXT:
            break
    check(event.source.name == texts['space_used'], f'Tab never reached the space used: {event.source.name!r}')
    check(texts['space_used'] in event.source.queryText().getText(0, -1), 'the space used is read without its text')
    press('Escape')


if __name__ == '__main__':
    main(sys.argv[1], sys.argv[2])
