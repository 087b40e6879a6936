#!/bin/sh
# Runs board.py against the game on an X server of its own, in a D-Bus
# session whose accessibility bus starts on demand. Exits 77 (skipped) with
# a line saying why where any of that cannot start.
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
command -v dbus-run-session >/dev/null || skip "no dbus-run-session (package dbus)"
[ -x /usr/libexec/at-spi-bus-launcher ] || skip "no accessibility bus (package at-spi2-core)"
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || skip "no pyatspi (package python3-pyatspi)"

folder=$(mktemp -d)
trap 'kill "$xvfb" 2>/dev/null; rm -rf "$folder"' EXIT
# The server picks a free display and writes its number.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$folder/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 50); do
    [ -s "$folder/display" ] && break
    sleep 0.1
done
[ -s "$folder/display" ] || skip "Xvfb did not start"
DISPLAY=:$(cat "$folder/display")
export DISPLAY
# The number comes as soon as the server listens; on a loaded machine its
# first client can still be turned away ("could not connect to display")
# for a moment after that, so the game starts only once a client is served.
for _ in $(seq 100); do
    xdpyinfo >/dev/null 2>&1 && break
    sleep 0.1
done
xdpyinfo >/dev/null 2>&1 || skip "Xvfb on $DISPLAY serves no client"

mkdir "$folder/play"
dbus-run-session -- /usr/bin/python3 "$here/board.py" "$game" "$folder/play"
status=$?
[ "$status" -eq 0 ] || { echo "game's output:"; cat "$folder/play/game.log" 2>/dev/null; }
exit "$status"
