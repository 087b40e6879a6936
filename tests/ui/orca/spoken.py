#!/usr/bin/python3
"""Plays a short game by keys while Orca listens, and reads in Orca's debug
log what it spoke: the main word, the computer's answer with the scores and
the status, a refusal, and the end of a game played out by "Закончить игру",
once.

Run inside a D-Bus session on an X display: spoken.py GAME, with
KRONSLOV_TEST_FOLDER an empty folder of its own."""

import os
import re
import subprocess
import sys
import time

SKIP = 77
HERE = os.path.dirname(os.path.abspath(__file__))
# Orca writing its whole debug log is slow on a loaded machine: every wait is
# for an event, bounded generously, and a wait that runs out fails.
# "SPEECH OUTPUT: 'text'", then the voice's settings, if any.
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*?)'(?:[{ ]|$)")


def fail(text, log=None):
    print("FAIL: " + text)
    if log is not None:
        if log.inside_an_event():
            print("Orca is inside an event (its log's end shows which)")
        print("spoken so far:")
        for line in log.spoken():
            print("  " + line)
    sys.exit(1)


def skip(text):
    print("SKIP: " + text)
    sys.exit(SKIP)


def write_data(path, lines):
    with open(path, "wb") as f:
        for line in lines:
            f.write(line.encode("cp1251") + b"\r\n")


class OrcaLog:
    def __init__(self, path):
        self.path = path

    def spoken(self):
        try:
            with open(self.path, encoding="utf-8", errors="replace") as f:
                return [m.group(1) for m in map(SPOKEN.search, f) if m]
        except FileNotFoundError:
            return []

    def inside_an_event(self):
        """Orca began an event it has not finished: what it waits on, where
        a wait for its speech fails."""
        try:
            with open(self.path, encoding="utf-8", errors="replace") as f:
                text = f.read()
        except FileNotFoundError:
            return False
        return text.count("vvvvv PROCESS") > text.count("^^^^^ PROCESS")

    def wait_for(self, heard, timeout, since=0):
        """Waits, for at most `timeout` seconds, until something spoken after
        the first `since` lines makes `heard` true."""
        end = time.monotonic() + timeout
        while True:
            if heard(self.spoken()[since:]):
                return True
            if time.monotonic() > end:
                return False
            time.sleep(0.1)

    def wait_for_text(self, text, timeout, since=0):
        return self.wait_for(lambda lines: any(text in l for l in lines), timeout, since)


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=False)


def active_window():
    out = subprocess.run(["xdotool", "getwindowfocus", "getwindowname"],
                         capture_output=True, text=True, check=False)
    return out.stdout.strip()


def wait_active(name, timeout):
    """Waits until the window called `name` has the keyboard of the X server,
    where typing goes."""
    end = time.monotonic() + timeout
    while active_window() != name:
        if time.monotonic() > end:
            return False
        time.sleep(0.1)
    return True


def press_until(key, done, timeout=60, settle=5):
    """Presses `key` until `done()` holds, waiting up to `settle` seconds
    after each press: a loaded machine may lose a key on its way through the
    accessibility bus."""
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        keys(key)
        settle_end = time.monotonic() + settle
        while time.monotonic() < settle_end:
            if done():
                return True
            time.sleep(0.1)
    return done()


def say_word(log, word):
    """Types `word` into the word box, which has the keyboard, and presses
    Enter once the box is heard to hold it. First a BackSpace into the
    empty box, until Orca echoes it: a key sent while the window is still
    taking the keyboard can be lost. On a loaded machine a letter can be
    lost too, and a word short of its first letter is another word: so the
    box's text is selected (End, Shift+Home), which Orca reads out, and
    typed again over the selection until it is the word. The test reads
    nothing through the accessibility bus itself: a client there that never
    runs its main loop keeps Orca waiting when Orca asks it something."""
    echoed = len(log.spoken())
    if not press_until("BackSpace", lambda: any(
            "backspace" in l.lower() for l in log.spoken()[echoed:]), 120):
        fail("the word box never answered a key", log)
    type_text(word)
    for _ in range(8):
        seen = len(log.spoken())
        keys("End", "shift+Home")
        held = []
        log.wait_for(lambda lines: held.append(selection(lines)) or held[-1] is not None, 30,
                     seen)
        if held and held[-1] == word:
            keys("Return")
            return
        if held and held[-1] is not None:
            print("the word box held %r for %r; typed again" % (held[-1], word))
            type_text(word)
    fail("the word box never held %r" % word, log)


def selection(lines):
    """The text Orca read as newly selected in `lines`: the phrase, then
    "selected"."""
    for phrase, after in zip(reversed(lines[:-1]), reversed(lines[1:])):
        if after.strip() == "selected":
            return phrase.strip()
    return None


def keys(*names):
    for name in names:
        xdotool("key", "--clearmodifiers", name)
        time.sleep(0.05)


def type_text(text):
    xdotool("type", "--delay", "40", text)


def start_speech(folder, env):
    conf = os.path.join(folder, "speechd")
    os.makedirs(conf)
    with open(os.path.join(conf, "speechd.conf"), "w") as f:
        # The dummy output, into ALSA's null device: nothing is heard, and
        # no sound server is needed.
        f.write('AddModule "dummy" "sd_dummy" ""\nDefaultModule dummy\n'
                'AudioOutputMethod "alsa"\nAudioALSADevice "null"\n')
    socket = os.path.join(folder, "speechd.sock")
    process = subprocess.Popen(
        ["speech-dispatcher", "--run-single", "--timeout", "0", "--config-dir", conf,
         "--communication-method", "unix_socket", "--socket-path", socket,
         "--log-dir", folder],
        # Run single, it serves until its input closes.
        env=env, stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
        stderr=open(os.path.join(folder, "speechd.out"), "w"))
    end = time.monotonic() + 20
    while not os.path.exists(socket):
        if process.poll() is not None or time.monotonic() > end:
            process.kill()
            with open(os.path.join(folder, "speechd.out")) as f:
                print(f.read())
            skip("speech-dispatcher did not start")
        time.sleep(0.1)
    return process, "unix_socket:" + socket


def main():
    game, folder = os.path.abspath(sys.argv[1]), os.environ["KRONSLOV_TEST_FOLDER"]
    words = ["слово", "колос", "слон", "клон", "нос", "сон", "ров", "кот", "рыба"]
    write_data(os.path.join(folder, "words.dat"), words)
    write_data(os.path.join(folder, "mwords.dat"), ["кронслов"])
    # No result beats these: the game ends with no name asked for.
    write_data(os.path.join(folder, "records.dat"),
               ["%d,1000,," % level for level in (1, 2, 3) for _ in range(10)])
    runtime = os.path.join(folder, "runtime")
    os.makedirs(runtime, mode=0o700)
    env = dict(os.environ, HOME=folder, XDG_RUNTIME_DIR=runtime,
               XDG_CONFIG_HOME=os.path.join(folder, "config"),
               XDG_DATA_HOME=os.path.join(folder, "data"),
               XDG_CACHE_HOME=os.path.join(folder, "cache"),
               LANG="C.UTF-8")
    started = []
    try:
        play(game, folder, env, started)
    finally:
        for process in reversed(started):
            process.terminate()
            try:
                process.wait(10)
            except subprocess.TimeoutExpired:
                process.kill()


def play(game, folder, env, started):
    speech, address = start_speech(folder, env)
    started.append(speech)
    env["SPEECHD_ADDRESS"] = address

    log = OrcaLog(os.path.join(folder, "orca.log"))
    orca_out = open(os.path.join(folder, "orca.out"), "w")
    # Orca as installed, its log written as it goes and beside other runs'
    # Orcas (orca_here.py says why).
    orca = subprocess.Popen(["/usr/bin/python3", os.path.join(HERE, "orca_here.py"),
                             "--user-prefs", os.path.join(folder, "orca"),
                             "--debug-file", log.path],
                            env=env, stdout=orca_out, stderr=orca_out)
    started.append(orca)
    # Orca says it is on once it listens.
    if not log.wait_for(lambda lines: len(lines) > 0, 120):
        if orca.poll() is not None:
            with open(os.path.join(folder, "orca.out")) as f:
                skip("Orca did not start: " + f.read().strip().replace("\n", " "))
        fail("Orca, running, spoke nothing in two minutes of its start", log)

    game_env = dict(env, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                    QT_ACCESSIBILITY="1")
    game_log = open(os.path.join(folder, "game.log"), "w")
    process = subprocess.Popen([game], cwd=folder, env=game_env, stdout=game_log,
                               stderr=game_log)
    started.append(process)

    # The window takes the keyboard; Orca names it.
    seen = len(log.spoken())
    xdotool("search", "--sync", "--name", "^Кронслов$", "windowactivate", "--sync")
    if not log.wait_for_text("Кронслов", 120, seen):
        if process.poll() is not None:
            fail("the game ended before its window was seen")
        fail("Orca never named the game's window", log)

    # F2, the dialog with ОК holding the keyboard; Tab twice, past
    # "Отмена", to the chosen level; Right chooses the medium level, on the
    # only main word there is; Shift+Tab twice back to ОК, and Enter starts
    # the game. No letter is typed: the status of the reset board, the main
    # word and the word box taking the keyboard are heard.
    seen = len(log.spoken())
    if not press_until("F2", lambda: active_window() == "Выбор параметров новой игры", 120):
        fail("F2 did not open the new-game dialog", log)
    if not log.wait_for_text("Выбор параметров новой игры", 120, seen):
        fail("Orca did not name the new-game dialog after F2", log)
    if not wait_active("Выбор параметров новой игры", 60):
        fail("the new-game dialog did not take the keyboard")
    if not log.wait_for_text("Ваш ход", 120, seen):
        fail("the status was not spoken when the board was reset", log)
    # The keys reach the window in the order they are sent.
    keys("Tab", "Tab", "Right", "shift+Tab", "shift+Tab")
    seen = len(log.spoken())
    keys("Return")
    if not log.wait_for_text("КРОНСЛОВ", 120, seen):
        fail("the new main word was not spoken", log)
    if not log.wait_for_text("Ваше слово", 120, seen):
        fail("the word box did not take the keyboard", log)
    if not wait_active("Кронслов", 60):
        fail("the main window did not take the keyboard after the start")

    # A word; the computer's answer, the scores and the move back are spoken.
    seen = len(log.spoken())
    say_word(log, "слон")
    if not log.wait_for(lambda lines: any(re.search("Компьютер: (слово|колос)", l)
                                          and "Ваш ход" in l for l in lines), 120, seen):
        fail("the computer's word with the status was not spoken", log)
    if not log.wait_for_text("Очки: 4", 10, seen):
        fail("the player's score was not spoken", log)

    # A refusal.
    seen = len(log.spoken())
    say_word(log, "кот")
    if not log.wait_for_text("Это слово не подходит", 120, seen):
        fail("the refusal was not spoken", log)

    # "Закончить игру" by its key, Ctrl+У on the Russian layout: the end,
    # told once, with the result. The key is pressed again where nothing is
    # heard for a while, since it may have been lost; once the game is over
    # it does nothing.
    seen = len(log.spoken())
    if not press_until("ctrl+Cyrillic_u", lambda: any(
            "ИГРА ОКОНЧЕНА" in l and "ПОБЕДИЛ КОМПЬЮТЕР" in l for l in log.spoken()[seen:]),
            180, settle=30):
        fail("the end of the game was not spoken with its result", log)
    # Whatever Orca still had to say of it has been said once the window
    # answers another key: Orca names what F1 opens.
    if not press_until("F1", lambda: active_window() == "Об игре Кронслов", 120):
        fail("F1 did not open the about window", log)
    if not log.wait_for_text("Об игре Кронслов", 120, seen):
        fail("Orca did not name the about window after the game's end", log)
    ends = [l for l in log.spoken()[seen:] if "ИГРА ОКОНЧЕНА" in l]
    if len(ends) != 1:
        fail("the end was spoken %d times" % len(ends), log)
    print("spoken: " + " | ".join(log.spoken()))


if __name__ == "__main__":
    main()
