#!/bin/sh
# Plays a short game by keys under Orca and checks what Orca spoke: Orca on
# an X server of its own, in a D-Bus session whose accessibility bus starts
# on demand, speaking through speech-dispatcher's dummy output. Exits 77
# (skipped) with a line saying why where any of that cannot start.
# Usage: run.sh GAME
set -u
here=$(dirname "$0")
game=$1

skip() {
    echo "SKIP: $1"
    exit 77
}

command -v Xvfb >/dev/null || skip "no Xvfb (package xvfb)"
command -v xdpyinfo >/dev/null || skip "no xdpyinfo (package x11-utils)"
command -v xdotool >/dev/null || skip "no xdotool (package xdotool)"
command -v setxkbmap >/dev/null || skip "no setxkbmap (package x11-xkb-utils)"
command -v dbus-run-session >/dev/null || skip "no dbus-run-session (package dbus)"
[ -x /usr/libexec/at-spi-bus-launcher ] || skip "no accessibility bus (package at-spi2-core)"
command -v orca >/dev/null || skip "no Orca (package orca)"
command -v speech-dispatcher >/dev/null || skip "no speech-dispatcher (package speech-dispatcher)"
[ -x /usr/lib/speech-dispatcher-modules/sd_dummy ] ||
    skip "no dummy output of speech-dispatcher (package speech-dispatcher)"
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || skip "no pyatspi (package python3-pyatspi)"

folder=$(mktemp -d)
trap 'kill "$xvfb" 2>/dev/null; rm -rf "$folder"' EXIT
# The server picks a free display and writes its number, so that runs side
# by side never meet.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$folder/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 50); do
    [ -s "$folder/display" ] && break
    sleep 0.1
done
[ -s "$folder/display" ] || skip "Xvfb did not start"
DISPLAY=:$(cat "$folder/display")
export DISPLAY
for _ in $(seq 100); do
    xdpyinfo >/dev/null 2>&1 && break
    sleep 0.1
done
xdpyinfo >/dev/null 2>&1 || skip "Xvfb on $DISPLAY serves no client"
# The player's Russian layout: the letters are typed from it as they are,
# where xdotool would otherwise remap a key for each of them, which a loaded
# client can read with the keyboard's map of before.
setxkbmap -layout ru || skip "setxkbmap could not set the Russian layout"

mkdir "$folder/play"
dbus-run-session -- /usr/bin/python3 "$here/spoken.py" "$game" "$folder/play"
status=$?
if [ "$status" -ne 0 ] && [ "$status" -ne 77 ]; then
    echo "game's output:"
    cat "$folder/play/game.log" 2>/dev/null
    echo "the end of Orca's log:"
    tail -n 60 "$folder/play/orca.log" 2>/dev/null
fi
exit "$status"
