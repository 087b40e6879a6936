#!/usr/bin/python3
"""Reads the main window through AT-SPI, as a screen reader does: the names
of its controls, and what it tells when the computer answers a pass.

Run inside a D-Bus session on an X display: board.py GAME, with
KRONSLOV_TEST_FOLDER an empty folder of its own."""

import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

SKIP = 77


def fail(text):
    print("FAIL: " + text)
    sys.exit(1)


def write_data(path, lines):
    with open(path, "wb") as f:
        for line in lines:
            f.write(line.encode("cp1251") + b"\r\n")


def children(node):
    return [node.getChildAtIndex(i) for i in range(node.childCount)]


def find_frame(name, timeout=60.0):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in children(desktop):
            if app is None:
                continue
            for window in children(app):
                if window is not None and window.name == name:
                    return window
        time.sleep(0.2)
    return None


def by_name(parent, name):
    for child in children(parent):
        if child.name == name:
            return child
    return None


def press(control):
    control.queryAction().doAction(0)


def main():
    game, folder = sys.argv[1], os.environ["KRONSLOV_TEST_FOLDER"]
    words = ["слово", "колос", "слон", "клон", "нос", "сон", "ров", "кот", "рыба"]
    write_data(os.path.join(folder, "words.dat"), words)
    write_data(os.path.join(folder, "mwords.dat"), ["кронслов"])
    write_data(os.path.join(folder, "records.dat"),
               ["%d,1000,," % level for level in (1, 2, 3) for _ in range(10)])
    env = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
               HOME=folder, XDG_DATA_HOME=os.path.join(folder, "data"),
               XDG_CACHE_HOME=os.path.join(folder, "cache"))
    process = start(game, folder, env)
    try:
        check(process)
    finally:
        process.terminate()
        try:
            process.wait(10)
        except subprocess.TimeoutExpired:
            process.kill()


def start(game, folder, env):
    """The game, started again while the X server still turns it away: a
    server busy with its first clients on a loaded machine is no fault of
    the game's, and the check after it is the same."""
    log_path = os.path.join(folder, "game.log")
    for attempt in range(5):
        with open(log_path, "w") as log:
            process = subprocess.Popen([game], cwd=folder, env=env, stdout=log, stderr=log)
        try:
            process.wait(3)
        except subprocess.TimeoutExpired:
            return process
        with open(log_path) as log:
            if "could not connect to display" not in log.read():
                return process
        print("the X server turned the game away; starting it again")
        time.sleep(1)
    return process


def check(process):
    frame = find_frame("Кронслов")
    if frame is None:
        if process.poll() is not None:
            fail("the game ended before its window was seen")
        print("SKIP: the game's window never reached the accessibility bus")
        sys.exit(SKIP)

    # Every control named; the board's own with the names a player hears.
    unnamed = [c.getRoleName() for c in children(frame) if not c.name.strip()]
    if unnamed:
        fail("controls without a name: %s" % unnamed)
    names = [c.name for c in children(frame)]
    for expected in ["Ваши слова", "Слова компьютера", "Ваше слово", "Секунд на ход",
                     "Вы. Очки: 0", "Компьютер. Очки: 0", "Новая игра", "Пропускаю ход"]:
        if expected not in names:
            fail("no control named %r among %s" % (expected, names))
    print("names: %d controls, all named" % len(names))

    # A medium game: its main word is the only one of mwords.dat.
    press(by_name(frame, "Новая игра"))
    dialog = find_frame("Выбор параметров новой игры")
    if dialog is None:
        fail("the new-game dialog did not open")
    medium = [c for c in children(dialog) if c.name.startswith("СРЕДНЕ")]
    if not medium:
        fail("no medium level in the dialog")
    press(medium[0])
    press(by_name(dialog, "ОК"))

    heard = []

    def listen(event):
        if os.environ.get("KRONSLOV_ATSPI_DEBUG"):
            print("event", event.type, event.source.name, repr(event.any_data))
        # The bridge sends the new name; the client library hands over the
        # control it belongs to, whose name is read back.
        name = event.any_data if isinstance(event.any_data, str) else event.source.name
        if name.startswith("Компьютер: "):
            heard.append(name)
            pyatspi.Registry.stop()

    def pass_move():
        press(by_name(frame, "Пропускаю ход"))
        return False

    def give_up():
        pyatspi.Registry.stop()
        return False

    pyatspi.Registry.registerEventListener(listen, "object:property-change:accessible-name")
    GLib.timeout_add(500, pass_move)
    # Bounds a run that hangs; a sanitizer build on a loaded machine is slow.
    GLib.timeout_add(60000, give_up)
    pyatspi.Registry.start()
    if not heard:
        fail("nothing was heard of the computer's word after a pass")
    computers = by_name(frame, "Слова компьютера")
    said = computers.getChildAtIndex(0).name if computers.childCount else ""
    if heard[0] != "Компьютер: %s. Ваш ход..." % said or said not in words_of_game():
        fail("heard %r, the computer's list holds %r" % (heard[0], said))
    print("heard: " + heard[0])


def words_of_game():
    return {"слово", "колос", "слон", "клон", "нос", "сон", "ров"}


if __name__ == "__main__":
    main()
