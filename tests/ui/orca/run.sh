#!/bin/sh
# Plays a short game by keys under Orca and checks what Orca spoke: Orca on
# a desktop of its own (../desktop/run.sh) with the player's Russian layout,
# speaking through speech-dispatcher's dummy output. Exits 77 (skipped) with
# a line saying why where any of that cannot start.
# Usage: run.sh GAME
set -u
here=$(dirname "$0")

skip() {
    echo "SKIP: $1"
    exit 77
}

command -v xdotool >/dev/null || skip "no xdotool (package xdotool)"
[ -x /usr/bin/orca ] || skip "no Orca (package orca)"
command -v speech-dispatcher >/dev/null || skip "no speech-dispatcher (package speech-dispatcher)"
[ -x /usr/lib/speech-dispatcher-modules/sd_dummy ] ||
    skip "no dummy output of speech-dispatcher (package speech-dispatcher)"
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || skip "no pyatspi (package python3-pyatspi)"

# The layout: the letters are typed from it as they are, where xdotool
# would otherwise remap a key for each of them, which a loaded client can
# read with the keyboard's map of before.
exec sh "$here/../desktop/run.sh" --layout ru /usr/bin/python3 "$here/spoken.py" "$1"
